#pragma once

#include "Services.h"
#include "JobState.h"

namespace velmoran {

// Identifies the carrier to hide in (IdentifyAndHandleCarrierFile, hide mode). A picture
// conversion that the user accepts rewrites the carrier there, long before the hide job
// saves the times it keeps; so when keepCarrierTimes is set, the carrier's times and
// permission bits are saved before identification and given back after it, whatever it
// ends with. The job that follows then finds, and keeps, the carrier's own times.
bool identifyHideCarrier(JobState& state, Services& ui);

} // namespace velmoran
