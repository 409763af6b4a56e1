#pragma once

#include "JobState.h"

namespace velmoran {

// After readHiddenHeader accepted a check value: whether the first block behind the
// header deciphers to a valid compressed block, read the way the unhide job reads it (a
// PNG or FLAC carrier through its decoder). About one wrong password in 255 passes the
// one-byte check value; this weeds it out before anything is written. The state's cipher
// is left as it was.
bool firstBlockInflates(const JobState& state);

} // namespace velmoran
