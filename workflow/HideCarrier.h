#pragma once

#include "Services.h"
#include "CarrierStatus.h"
#include "JobState.h"
#include "JobSequences.h"

#include <string>

namespace velmoran {

// Identifies the carrier to hide in (identifyAndHandleCarrierFile, hide mode). A picture
// conversion that the user accepts rewrites the carrier there, long before the hide job
// saves the times it keeps; so when keepCarrierTimes is set, the carrier's times and
// permission bits are saved before identification and given back after it, whatever it
// ends with. The job that follows then finds, and keeps, the carrier's own times.
// Before a conversion rewrites a picture, a picture that would still be too small is
// refused, and a requested backup is made of the picture as the user had it (the job then
// makes none). With BackupFailure::Stop a backup that cannot be made stops everything
// before the picture is touched. A compressed size measured before is dropped: it is the
// fit check that follows which measures the data again, and a route without one (format 2)
// must not show a figure measured for another data file or format.
bool identifyHideCarrier(JobState& state, Services& ui, BackupFailure onBackupFailure = BackupFailure::GoOn);

// Gives the carrier the saved times and permission bits back; when that fails for a
// status that was saved, says so (1202) and returns false. A status that could not be
// read has nothing to give back: the job that needed the carrier reports that.
bool restoreCarrierTimes(const std::string& carrierPath, const CarrierStatus& status, Services& ui);

// The data file's whole frame against the carrier in the state, once its geometry is known.
// It also leaves the data's compressed size in compressedSize, for the summary (none when
// the data cannot be read).
enum class CarrierFit {
    Fits,
    TooSmall,
    // The data file cannot be read (it vanished since it was chosen): no reason to blame the
    // carrier; the job that follows reports the data file itself.
    DataUnreadable,
};
// For a text carrier whose line scan stopped at a long line, a refusal says first why so few
// lines count (1114).
CarrierFit checkCarrierFit(JobState& state, Services& ui);

// Compresses the data file as the job will, for the summary of an encryption: its size in
// compressedSize; false, and no compressedSize, when the file cannot be read.
bool measureCompressedSize(JobState& state, Services& ui);

} // namespace velmoran
