#pragma once

#include "Services.h"
#include "JobState.h"

namespace velmoran {

// How a job sequence ended. A front end that reports success looks at jobDone: a failed
// job has shown its own message and wiped nothing.
struct JobOutcome {
    bool jobDone = false;    // the job ran to its end
    bool wipeFailed = false; // the wipe that was asked for did not happen (its message was shown)
    bool timesNotRestored = false; // the carrier's date and time could not be set back (message shown)
};

// True when the sequence did all it was asked to: the job, the wipe, the carrier's times.
inline bool allDone(const JobOutcome& outcome)
{
    return outcome.jobDone && !outcome.wipeFailed && !outcome.timesNotRestored;
}

// The hide side after the summary: the job line's label, the progress page, the
// carrier's status saved, the backup, the job (encryptToFile in encrypt-only mode,
// hideInTextCarrier or hideInBinaryCarrier otherwise), the wipe of the data file only
// after a successful job, the carrier's status restored, "Finished.". Every step is
// reported through the progress-page members of `ui`. An encrypt-only run never backs
// up and never keeps times, whatever an earlier visit to the carrier page left in
// doBackup and keepCarrierTimes: the file it names is the ".vef" being written.
JobOutcome runHideJob(JobState& state, Services& ui);

// The unhide side after the summary: the job line's label, the progress page, the job
// (decryptFromFile for a ".vef", unhideFromTextCarrier or unhideFromBinaryCarrier for a
// carrier), the wipe of carrierPath only after a successful job, "Finished.". The
// cipher must be where readHiddenHeader left it.
JobOutcome runUnhideJob(JobState& state, Services& ui);

} // namespace velmoran
