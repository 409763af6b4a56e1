/*
 * Shows the hide job's progress for backup, job and wipe steps, through the JobStepsView calls
 * that the running sequence makes. onSetActive resets the page to its starting look: each chosen
 * step enabled, every arrow and "Finished." hidden, and the bar at zero. After that, setStepState,
 * setProgress and showFinished move the display forward. The job label's text is kept in jobLabel_
 * so that updateData(false) restores the text last set, not the form's default.
 */
#include "CDialogHideDoing.h"

#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "ui_CDialogHideDoing.h"

namespace velmoran {

CDialogHideDoing::CDialogHideDoing(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kProgress, "progress"), form_(std::make_unique<Ui::CDialogHideDoing>())
{
    form_->setupUi(body());
    // Starts from the form's own caption until setJobLabel replaces it.
    jobLabel_ = form_->jobLabel->text();
    prepareStepArrows({form_->backupArrow, form_->jobArrow, form_->wipeArrow}, form_->finishedLabel);
    setTitleFont(form_->finishedLabel, 16);
}

CDialogHideDoing::~CDialogHideDoing() = default;

void CDialogHideDoing::updateData(bool save)
{
    if (!save)
        form_->jobLabel->setText(jobLabel_);
}

bool CDialogHideDoing::onSetActive()
{
    const JobState& s = state();
    // An encrypt-only run makes no backup, whatever the carrier page once recorded.
    form_->backupLabel->setEnabled(s.doBackup && s.doHide);
    form_->wipeLabel->setEnabled(s.doWipe);
    form_->jobLabel->setEnabled(true);
    // Arrows from an earlier run must not stay visible on a new one.
    for (QLabel* a : {form_->backupArrow, form_->jobArrow, form_->wipeArrow})
        a->hide();
    form_->finishedLabel->hide();
    form_->progressBar->setValue(0);
    return CPropertyPage::onSetActive();
}

PageMove CDialogHideDoing::onWizardBack()
{
    // Back and Next are set again before leaving, since the page leaves them out of reach while it
    // works.
    sheet().setWizardButtons(CMyPropertySheet::Back | CMyPropertySheet::Next);
    return PageMove::neighbour();
}

bool CDialogHideDoing::onQueryCancel()
{
    showMessage(ui(), msg::kCannotCancel, kJobMessage);
    // False refuses the cancel after the message explains why.
    return false;
}

void CDialogHideDoing::setJobLabel(const QString& text)
{
    jobLabel_ = text;
    form_->jobLabel->setText(text);
}

QLabel* CDialogHideDoing::labelOf(JobStep step) const
{
    switch (step) {
    case JobStep::Backup:
        return form_->backupLabel;
    case JobStep::Wipe:
        return form_->wipeLabel;
    case JobStep::Job:
        // Job falls through to the job line, and so does any value that matches no case.
        break;
    }
    return form_->jobLabel;
}

QLabel* CDialogHideDoing::arrowOf(JobStep step) const
{
    switch (step) {
    case JobStep::Backup:
        return form_->backupArrow;
    case JobStep::Wipe:
        return form_->wipeArrow;
    case JobStep::Job:
        break;
    }
    return form_->jobArrow;
}

void CDialogHideDoing::setStepState(JobStep step, StepState stepState)
{
    // NotChosen greys the line out. Any other state leaves it enabled, with its arrow shown only
    // while Running.
    labelOf(step)->setEnabled(stepState != StepState::NotChosen);
    arrowOf(step)->setVisible(stepState == StepState::Running);
    // Shown at once, before the step's work begins.
    repaint();
}

void CDialogHideDoing::setProgress(int percent)
{
    form_->progressBar->setValue(percent);
}

void CDialogHideDoing::showFinished()
{
    form_->finishedLabel->show();
}

} // namespace velmoran
