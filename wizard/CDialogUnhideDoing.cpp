/*
 * Shows the unhide job's progress with a job line and a wipe line, driven by the same JobStepsView
 * calls as the hide progress page. Unlike the hide page it has no backup line, so Backup steps are
 * ignored. onSetActive resets the arrows, "Finished." and the bar before each run. jobLabel_ keeps
 * the last text from setJobLabel so that updateData(false) restores it.
 */
#include "CDialogUnhideDoing.h"

#include "CWizardApp.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "ui_CDialogUnhideDoing.h"

namespace velmoran {

CDialogUnhideDoing::CDialogUnhideDoing(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kProgress, "unhide-progress"),
      form_(std::make_unique<Ui::CDialogUnhideDoing>())
{
    form_->setupUi(body());
    jobLabel_ = form_->jobLabel->text();
    prepareStepArrows({form_->jobArrow, form_->wipeArrow}, form_->finishedLabel);
    setTitleFont(form_->finishedLabel, 16);
}

CDialogUnhideDoing::~CDialogUnhideDoing() = default;

void CDialogUnhideDoing::updateData(bool save)
{
    if (!save)
        form_->jobLabel->setText(jobLabel_);
}

bool CDialogUnhideDoing::onSetActive()
{
    // Only the wipe line depends on the user's choice; the job line stays as it is.
    form_->wipeLabel->setEnabled(state().doWipe);
    form_->jobArrow->hide();
    form_->wipeArrow->hide();
    form_->finishedLabel->hide();
    form_->progressBar->setValue(0);
    return CPropertyPage::onSetActive();
}

bool CDialogUnhideDoing::onQueryCancel()
{
    showMessage(ui(), msg::kCannotCancel, kJobMessage);
    // False refuses the cancel while the unhide runs.
    return false;
}

void CDialogUnhideDoing::setJobLabel(const QString& text)
{
    jobLabel_ = text;
    form_->jobLabel->setText(text);
}

void CDialogUnhideDoing::setStepState(JobStep step, StepState stepState)
{
    // No line shows a backup, so those calls change nothing.
    if (step == JobStep::Backup)
        return;
    // Any step other than Wipe and Backup goes to the job line and its arrow.
    QLabel* label = step == JobStep::Wipe ? form_->wipeLabel : form_->jobLabel;
    QLabel* arrow = step == JobStep::Wipe ? form_->wipeArrow : form_->jobArrow;
    label->setEnabled(stepState != StepState::NotChosen);
    arrow->setVisible(stepState == StepState::Running);
    // Shown at once, before the step's work begins.
    repaint();
}

void CDialogUnhideDoing::setProgress(int percent)
{
    form_->progressBar->setValue(percent);
}

void CDialogUnhideDoing::showFinished()
{
    form_->finishedLabel->show();
}

} // namespace velmoran
