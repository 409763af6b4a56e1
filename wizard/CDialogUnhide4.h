#pragma once

#include "CPropertyPage.h"

#include <cstdint>
#include <memory>

namespace Ui {
class CDialogUnhide4;
}

namespace velmoran {

// A file of an unsupported format to unhide from: the user gives its bits per sample and
// header size, as they were given when the data was hidden.
class CDialogUnhide4 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 234;

    explicit CDialogUnhide4(CWizardApp& app);
    ~CDialogUnhide4() override;

    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;

private:
    std::unique_ptr<Ui::CDialogUnhide4> form_;
    int bitDepth_ = 0; // 0: 8 bits, 1: 16, 2: 24, 3: 32
    QString headerSize_;
};

} // namespace velmoran
