#pragma once

#include "TempDir.h"
#include "JobState.h"

#include <string>

namespace velmoran::test {

// The state the hide pages leave for hiding `dataPath` in a raw carrier of 8-bit samples
// after a 54-byte header; an empty password hides without one.
JobState rawHideState(const std::string& carrierPath, const std::string& dataPath, const std::string& password);

// The state the unhide pages leave for the same carrier before the password is checked.
JobState rawUnhideState(const std::string& carrierPath);

// A raw carrier of `size` bytes whose samples are not all alike.
void writeRawCarrier(const std::string& path, std::size_t size);

} // namespace velmoran::test
