#pragma once

#include "Services.h"
#include "CarrierStatus.h"
#include "JobState.h"

#include <string>

namespace velmoran {

// Identifies the carrier to hide in (identifyAndHandleCarrierFile, hide mode). A picture
// conversion that the user accepts rewrites the carrier there, long before the hide job
// saves the times it keeps; so when keepCarrierTimes is set, the carrier's times and
// permission bits are saved before identification and given back after it, whatever it
// ends with. The job that follows then finds, and keeps, the carrier's own times.
bool identifyHideCarrier(JobState& state, Services& ui);

// Gives the carrier the saved times and permission bits back; when that fails for a
// status that was saved, says so (1202) and returns false. A status that could not be
// read has nothing to give back: the job that needed the carrier reports that.
bool restoreCarrierTimes(const std::string& carrierPath, const CarrierStatus& status, Services& ui);

} // namespace velmoran
