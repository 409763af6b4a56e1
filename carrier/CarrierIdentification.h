#pragma once

#include "Services.h"
#include "JobState.h"

#include <cstdint>

namespace velmoran {

// What the hide side settles once the user has agreed to a picture conversion, before the
// picture is rewritten: whether the converted picture could carry the data at all, and the
// backup of the picture as the user had it.
class ConversionSteps {
public:
    virtual ~ConversionSteps() = default;
    // False when a 24-bit picture offering `capacity` frame bytes is still too small; the
    // message has been shown and the picture is not touched.
    virtual bool convertedPictureFits(std::int64_t capacity) = 0;
    // Runs just before the picture is rewritten; false stops before it is touched.
    virtual bool beforeConversion() = 0;
};

// Identifies state.carrierPath and, when the file can serve, stores its geometry in state
// (carrierBits, carrierKind, carrierHeaderSize, carrierSize, carrierSamples). Tells the user through `ui`
// what is wrong with an unusable file, and on the hide side (`unhiding` false) offers a 4-
// or 8-bit picture a conversion to 24 bits, which rewrites the carrier. True when the page
// may go on; false when it must stay (a message was shown, or the user declined). After a
// No to the 4-bit question, a Cancel, or a refused text the state holds the descriptor
// although the result is false. The path is never changed. A picture or sound whose
// samples cannot be found is refused for hiding; for unhiding it is read from the kind's
// fixed offset, where earlier programs hid (over its headers too). `steps`, when given, is
// asked before a conversion rewrites the picture.
bool identifyAndHandleCarrierFile(JobState& state, Services& ui, bool unhiding, ConversionSteps* steps = nullptr);

} // namespace velmoran
