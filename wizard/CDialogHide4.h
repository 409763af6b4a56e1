#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogHide4;
}

namespace velmoran {

// A carrier of an unsupported format: the user gives its bits per sample and header size.
class CDialogHide4 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 172;

    explicit CDialogHide4(CWizardApp& app);
    ~CDialogHide4() override;

    PageMove onWizardNext() override;
    void updateData(bool save) override;

private:
    std::unique_ptr<Ui::CDialogHide4> form_;
    int bitDepth_ = 0; // 0: 8 bits, 1: 16, 2: 24, 3: 32
    QString headerSize_;
};

} // namespace velmoran
