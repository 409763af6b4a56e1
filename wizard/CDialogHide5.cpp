/*
 * The summary page of hiding. On each activation it composes the text from the job state and shows
 * it. Back returns to the page the route came from. Next runs the hide sequence and stores its
 * outcome in the application; runMeasuredHideJob is also handed the application's detectability
 * record.
 */
#include "CDialogHide5.h"

#include "CDialogEncrypt3.h"
#include "CDialogHide3.h"
#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "HideSummary.h"
#include "JobSequences.h"
#include "PageArt.h"
#include "ui_CDialogHide5.h"

namespace velmoran {

CDialogHide5::CDialogHide5(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kSummary, "summary"), form_(std::make_unique<Ui::CDialogHide5>())
{
    form_->setupUi(body());
    setTitleFont(form_->titleLabel, 20);
}

CDialogHide5::~CDialogHide5() = default;

void CDialogHide5::updateData(bool save)
{
    if (!save)
        form_->summaryLabel->setText(summary_);
}

bool CDialogHide5::onSetActive()
{
    summary_ = fromStd(composeHideSummary(state()));
    return CPropertyPage::onSetActive();
}

PageMove CDialogHide5::onWizardBack()
{
    // Both buttons are turned on before leaving, whatever state they were left in.
    sheet().setWizardButtons(CMyPropertySheet::Back | CMyPropertySheet::Next);
    const JobState& s = state();
    // Encrypt-only runs came from the name page, unsupported carriers from the previous page in
    // order, and all others from the carrier page.
    if (s.doEncrypt && !s.doHide)
        return PageMove::to(CDialogEncrypt3::kTemplate);
    if (s.carrierKind == CarrierKind::Unsupported)
        return PageMove::neighbour();
    return PageMove::to(CDialogHide3::kTemplate);
}

PageMove CDialogHide5::onWizardNext()
{
    // The sequence makes the progress page the active one and shows every step there;
    // the sheet then stays where it is.
    app().hideOutcome = runMeasuredHideJob(state(), ui(), app().hideDetectability);
    return PageMove::stay();
}

void CDialogHide5::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(summary_);
    // The label is cleared too, since it holds a copy of the summary.
    form_->summaryLabel->clear();
}

} // namespace velmoran
