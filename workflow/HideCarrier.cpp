#include "HideCarrier.h"

#include "CarrierIdentification.h"
#include "CarrierStatus.h"

namespace velmoran {

bool identifyHideCarrier(JobState& state, Services& ui)
{
    const bool keepTimes = state.keepCarrierTimes;
    const CarrierStatus original = keepTimes ? saveCarrierStatus(state.carrierPath) : CarrierStatus{};
    const bool usable = IdentifyAndHandleCarrierFile(state, ui, false);
    if (keepTimes)
        restoreCarrierStatus(state.carrierPath, original);
    return usable;
}

} // namespace velmoran
