#pragma once

#include "Services.h"
#include "JobState.h"

namespace velmoran {

// Identifies state.carrierPath and, when the file can serve, stores its geometry in state
// (carrierBits, carrierKind, carrierHeaderSize, carrierSize). Tells the user through `ui`
// what is wrong with an unusable file, and on the hide side (`unhiding` false) offers a 4-
// or 8-bit picture a conversion to 24 bits, which rewrites the carrier. True when the page
// may go on; false when it must stay (a message was shown, or the user declined). After a
// No to the 4-bit question, a Cancel, or a refused text the state holds the descriptor
// although the result is false. The path is never changed.
bool identifyAndHandleCarrierFile(JobState& state, Services& ui, bool unhiding);

} // namespace velmoran
