/*
 * Empties the job's paths, password, cipher table and frame keys, then sets sizes and offsets to
 * -1, the bit depth to 255 and the kind to NoCarrier.
 */
#include "JobState.h"

#include "SecureMemory.h"

namespace velmoran {

void clearSecrets(JobState& state)
{
    wipeString(state.dataPath);
    wipeString(state.incompletePath);
    wipeString(state.dataFileName);
    wipeString(state.carrierPath);
    wipeString(state.carrierFileName);
    wipeString(state.password);
    // The whole cipher struct is zeroed, including i, j and counter, not just the tables.
    secureZero(&state.cipher, sizeof state.cipher);
    secureZero(state.frameKey.data(), state.frameKey.size());
    secureZero(state.framePlacesKey.data(), state.framePlacesKey.size());
    state.dataOffset = -1;
    state.carrierSize = -1;
    state.originalSize = -1;
    state.carrierBits = 255;
    state.carrierKind = CarrierKind::NoCarrier;
}

} // namespace velmoran
