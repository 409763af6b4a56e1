#pragma once

#include "Services.h"
#include "JobState.h"

namespace velmoran {

// The three unhide jobs. They continue the keystream that readHiddenHeader left in the
// state, read the block series from dataOffset of carrierPath, and write the restored
// file to dataPath. True on success; false after a reported failure, with the restored
// file holding what was restored before it.
bool decryptFromFile(JobState& state, Services& ui);
bool unhideFromTextCarrier(JobState& state, Services& ui);
bool unhideFromBinaryCarrier(JobState& state, Services& ui);

} // namespace velmoran
