#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogUnhide2;
}

namespace velmoran {

// The password page of the unhide route. Next checks the password against the hidden
// data at once and reads the recorded name and size, leaving the cipher ready for the job.
class CDialogUnhide2 : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 210;

    explicit CDialogUnhide2(CWizardApp& app);
    ~CDialogUnhide2() override;

    // A new file to unhide: the password typed for the earlier one is overwritten.
    void onRouteStart(JobSide side) override;

    bool onSetActive() override;
    PageMove onWizardNext() override;
    PageMove onWizardBack() override;
    void updateData(bool save) override;
    void clearSecrets() override;

private:
    std::unique_ptr<Ui::CDialogUnhide2> form_;
    QString prompt_;
    QString password_;
};

} // namespace velmoran
