/*
 * Returns a wizard state to empty: the path, name and password strings are wiped, the cipher state
 * is zeroed, and every carrier and size field resets.
 */
#include "WizardState.h"

#include "SecureMemory.h"

namespace velmoran {

void clearSecrets(WizardState& state)
{
    wipeString(state.dataPath);
    wipeString(state.dataFileName);
    wipeString(state.carrierPath);
    wipeString(state.carrierFileName);
    wipeString(state.password);
    secureZero(&state.cipher, sizeof state.cipher);
    state.carrierKind = CarrierKind::NoCarrier;
    state.carrierBits = 0;
    state.carrierHeaderSize = 0;
    state.carrierSize = 0;
    state.originalSize = 0;
    state.compressedSize = 0;
    state.dataOffset = 0;
}

} // namespace velmoran
