#include "HideCarrier.h"

#include "CarrierIdentification.h"
#include "CarrierStatus.h"
#include "MessageIds.h"
#include "Messages.h"

namespace velmoran {

bool restoreCarrierTimes(const std::string& carrierPath, const CarrierStatus& status, Services& ui)
{
    if (!status.saved || restoreCarrierStatus(carrierPath, status))
        return true;
    ui.showMessage(msg::kCarrierTimesNotRestored, formatMessage(msg::kCarrierTimesNotRestored, carrierPath),
                   kJobMessage);
    return false;
}

bool identifyHideCarrier(JobState& state, Services& ui)
{
    const bool keepTimes = state.keepCarrierTimes;
    const CarrierStatus original = keepTimes ? saveCarrierStatus(state.carrierPath) : CarrierStatus{};
    const bool usable = identifyAndHandleCarrierFile(state, ui, false);
    if (keepTimes)
        restoreCarrierTimes(state.carrierPath, original, ui);
    return usable;
}

} // namespace velmoran
