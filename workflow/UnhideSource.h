#pragma once

#include "JobState.h"
#include "Services.h"

namespace velmoran {

// What the file to unhide from turned out to be.
enum class UnhideSource {
    EncryptedFile,      // a ".vef" of this version: a password is always needed
    Carrier,            // a carrier of a known kind, whose password need is known (doEncrypt)
    UnsupportedCarrier, // a carrier of no known format: the front end settles its geometry
    Refused,            // not usable; the message saying why was shown
};

// Identifies the carrier or ".vef" at state.carrierPath, as both front ends do after the
// file has passed checkUnhideSource: a name holding ".vef" anywhere, in any letter case,
// must be a ".vef" of this version (its header is read); anything else is a carrier, and
// identification (with its own questions and messages) tells which kind. For a carrier of
// a known kind, the plain check value then says whether a password is needed. Sets
// isEncryptedFile, carrierKind and doEncrypt.
UnhideSource identifyUnhideSource(JobState& state, Services& ui);

} // namespace velmoran
