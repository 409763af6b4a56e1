#include "JobSequences.h"

#include "CarrierBackup.h"
#include "CarrierStatus.h"
#include "FileChecks.h"
#include "HideCarrier.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StrongFormat.h"
#include "Wipe.h"

namespace velmoran {
namespace {

MessageId hideJobLabel(const JobState& state)
{
    if (!state.doHide)
        return msg::kStepCompressEncrypt;
    return state.doEncrypt ? msg::kStepCompressHideEncrypt : msg::kStepCompressHide;
}

StepState chosen(bool yes)
{
    return yes ? StepState::Idle : StepState::NotChosen;
}

// Runs the job that the choices name.
JobResult runChosenJob(JobState& state, Services& ui)
{
    if (state.doHide) {
        // The data file and the carrier are one file when a link or a second name was
        // put in place after the carrier page: hiding would destroy the data.
        if (const MessageId refused = checkCarrierAgainstData(state.carrierPath, state.dataPath);
            refused != msg::kNone) {
            showMessage(ui, refused, kPageMessage);
            return JobResult::Failed;
        }
        if (state.frameFormat == 2)
            return runStrongHideJob(state, ui);
        if (state.carrierKind == CarrierKind::Text)
            return hideInTextCarrier(hideRequestFor(state), state.cipher, ui);
        return hideInBinaryCarrier(hideRequestFor(state), state.cipher, ui);
    }
    if (state.doEncrypt) {
        // Creating the ".vef" truncates it: never when it is the data file.
        if (const MessageId refused = checkEncryptedFileName(state.carrierPath, state.dataPath);
            refused != msg::kNone) {

            showMessage(ui, refused, kPageMessage);
            return JobResult::Failed;
        }
        if (state.frameFormat == 2)
            return runStrongHideJob(state, ui);
        return encryptToFile(hideRequestFor(state), state.cipher, ui);
    }
    return JobResult::Failed;
}

} // namespace

JobOutcome runHideJob(JobState& state, Services& ui, BackupFailure onBackupFailure)
{
    const bool hiding = state.doHide;
    // In encrypt-only mode carrierPath names the ".vef" about to be written: backing it up
    // or stamping an older file's times on it would be wrong, whatever the carrier page
    // left in these flags.
    const bool backup = hiding && state.doBackup && !state.carrierBackedUp;
    const bool keepTimes = hiding && state.keepCarrierTimes;
    const bool wipe = state.doWipe;

    ui.setStepLabel(hideJobLabel(state));
    ui.beginJobSteps(JobSide::Hide);
    ui.setStepState(JobStep::Backup, chosen(backup));
    ui.setStepState(JobStep::Job, StepState::Idle);
    ui.setStepState(JobStep::Wipe, chosen(wipe));

    CarrierStatus status;
    if (keepTimes)
        status = saveCarrierStatus(state.carrierPath);

    if (backup) {
        ui.setStepState(JobStep::Backup, StepState::Running);
        ui.pumpMessages();
        const BackupResult made = backupCarrier(state, ui);
        ui.setStepState(JobStep::Backup, StepState::Idle);
        // Nothing was written yet: the carrier stays as it was, and nothing is "Finished.".
        if (made == BackupResult::Failed && onBackupFailure == BackupFailure::Stop)
            return {};
    }

    JobOutcome outcome;
    ui.setStepState(JobStep::Job, StepState::Running);
    outcome.jobDone = runChosenJob(state, ui) == JobResult::Done;
    ui.setStepState(JobStep::Job, StepState::Idle);

    // A failed job keeps the data file: it may be the only copy of what was not hidden.
    if (wipe && outcome.jobDone) {
        ui.setStepState(JobStep::Wipe, StepState::Running);
        ui.pumpMessages();
        if (wipeFile(state.dataPath, ui) != WipeResult::Wiped) {
            showMessage(ui, msg::kDataWipeFailed);
            outcome.wipeFailed = true;
        }
        ui.setStepState(JobStep::Wipe, StepState::Idle);
    }

    if (keepTimes && !restoreCarrierTimes(state.carrierPath, status, ui))
        outcome.timesNotRestored = true;

    ui.finishJobSteps();
    return outcome;
}

} // namespace velmoran
