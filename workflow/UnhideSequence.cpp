#include "JobSequences.h"

#include "FileChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StrongFormat.h"
#include "UnhideJobs.h"
#include "Wipe.h"

namespace velmoran {
namespace {

// Runs the unhide job for the source's kind.
JobResult runChosenJob(JobState& state, Services& ui)
{
    // Creating the restored file truncates it: never when it is the source being read,
    // also when a link or a second name was put in place after the restore-name page.
    if (const MessageId refused = checkRestoreAgainstSource(state); refused != msg::kNone) {
        showMessage(ui, refused, kPageMessage);
        return JobResult::Failed;
    }
    if (state.frameFormat == 2)
        return runStrongUnhideJob(state, ui);
    if (state.isEncryptedFile)
        return decryptFromFile(state, ui);
    if (state.carrierKind == CarrierKind::Text)
        return unhideFromTextCarrier(state, ui);
    return unhideFromBinaryCarrier(state, ui);
}

} // namespace

JobOutcome runUnhideJob(JobState& state, Services& ui)
{
    const bool wipe = state.doWipe;

    ui.setStepLabel(state.isEncryptedFile ? msg::kStepDecompressDecrypt : msg::kStepDecompressDecryptUnhide);
    ui.beginJobSteps(JobSide::Unhide);
    ui.setStepState(JobStep::Job, StepState::Idle);
    ui.setStepState(JobStep::Wipe, wipe ? StepState::Idle : StepState::NotChosen);

    JobOutcome outcome;
    ui.setStepState(JobStep::Job, StepState::Running);
    outcome.jobDone = runChosenJob(state, ui) == JobResult::Done;
    ui.setStepState(JobStep::Job, StepState::Idle);

    // The source is wiped only once everything was restored from it.
    if (wipe && outcome.jobDone) {
        ui.setStepState(JobStep::Wipe, StepState::Running);
        ui.pumpMessages();
        if (wipeFile(state.carrierPath, ui) != WipeResult::Wiped) {
            showMessage(ui, msg::kCarrierWipeFailed);
            outcome.wipeFailed = true;
        }
        ui.setStepState(JobStep::Wipe, StepState::Idle);
    }

    ui.finishJobSteps();
    return outcome;
}

} // namespace velmoran
