#include "HideCarrier.h"

#include "CarrierIdentification.h"
#include "CarrierStatus.h"

namespace velmoran {

bool identifyHideCarrier(WizardState& state, Services& ui)
{
    const bool keepTimes = state.keepCarrierTimes != 0;
    const CarrierStatus original = keepTimes ? saveCarrierStatus(state.carrierPath) : CarrierStatus{};
    const bool usable = IdentifyAndHandleCarrierFile(state, ui, false);
    if (keepTimes)
        restoreCarrierStatus(state.carrierPath, original);
    return usable;
}

} // namespace velmoran
