#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogUnhide5;
}

namespace velmoran {

// The unhide summary: what is about to happen. Next runs the whole unhide sequence.
class CDialogUnhide5 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 235;

    explicit CDialogUnhide5(CWizardApp& app);
    ~CDialogUnhide5() override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    std::unique_ptr<Ui::CDialogUnhide5> form_;
    QString summary_;
};

} // namespace velmoran
