#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogHide5;
}

namespace velmoran {

// The hide summary: what is about to happen. Next runs the whole hide sequence.
class CDialogHide5 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 175;

    explicit CDialogHide5(CWizardApp& app);
    ~CDialogHide5() override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    std::unique_ptr<Ui::CDialogHide5> form_;
    QString summary_;
};

} // namespace velmoran
