#pragma once

#include "JobState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmoran {

// The plain check value at the head of a carrier's or ".vef"'s frame (42: no password
// needed), or nothing when the file cannot be opened (or a ".vef" ends before it).
// Carrier bytes missing at the end of a too short carrier read as 0 bits.
std::optional<std::uint8_t> probeCheckValue(const JobState& state);

enum class HiddenHeaderOutcome {
    Done,
    OpenFailed,
    WrongPassword,
    // The file ends inside the frame's first fields, or its first block does not
    // decompress: the data is damaged, or the password is wrong and passed the one-byte
    // check by chance. The two cannot be told apart.
    Damaged,
    KeyUnavailable, // format 2's key derivation could not have its memory
};

// Keys the cipher, checks the password against the frame's check value, reads the
// recorded name and size and proves them by decompressing the first block. On Done the
// state holds the name (made safe) in dataPath, the size in originalSize, the start of
// the block series in dataOffset, and the cipher positioned for the unhide job.
HiddenHeaderOutcome readHiddenHeader(JobState& state, const std::string& password);

// A recorded name reduced to a bare, harmless file name: only its last path component,
// no control characters, and never "", "." or "..".
std::string safeRecordedName(const std::string& recorded);

} // namespace velmoran
