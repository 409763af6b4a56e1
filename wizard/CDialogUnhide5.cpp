#include "CDialogUnhide5.h"

#include "CDialogUnhide3.h"
#include "CWizardApp.h"
#include "JobSequences.h"
#include "PageArt.h"
#include "UnhideSummary.h"
#include "ui_CDialogUnhide5.h"

namespace velmoran {

CDialogUnhide5::CDialogUnhide5(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kSummary, "unhide-summary"), form_(std::make_unique<Ui::CDialogUnhide5>())
{
    form_->setupUi(body());
    setTitleFont(form_->titleLabel, 20);
}

CDialogUnhide5::~CDialogUnhide5() = default;

void CDialogUnhide5::updateData(bool save)
{
    if (!save)
        form_->summaryLabel->setText(summary_);
}

bool CDialogUnhide5::onSetActive()
{
    // Built anew on every visit: Back to the restore-name page may have changed the name.
    summary_ = fromStd(composeUnhideSummary(state()));
    return CPropertyPage::onSetActive();
}

PageMove CDialogUnhide5::onWizardBack()
{
    return PageMove::to(CDialogUnhide3::kTemplate);
}

PageMove CDialogUnhide5::onWizardNext()
{
    // The sequence makes the progress page the active one and shows every step there;
    // the sheet then stays where it is.
    app().unhideOutcome = runUnhideJob(state(), ui());
    return PageMove::stay();
}

void CDialogUnhide5::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(summary_);
    form_->summaryLabel->clear();
}

} // namespace velmoran
