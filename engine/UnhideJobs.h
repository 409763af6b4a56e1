#pragma once

#include "FrameReader.h"
#include "JobResult.h"
#include "JobState.h"
#include "Services.h"

namespace velmoran {

// The three unhide jobs. They continue the keystream that readHiddenHeader left in the
// state, read the block series from dataOffset of carrierPath, and write the restored
// file beside dataPath under a temporary name, which becomes dataPath only once the file
// is complete and on the disk. JobResult::Failed comes after a reported failure (or a stop
// the user asked for): an existing file at dataPath is then untouched, and what was restored
// before the failure is kept under a name of its own, given in incompletePath ("" when
// nothing was kept).
JobResult decryptFromFile(JobState& state, Services& ui);
JobResult unhideFromTextCarrier(JobState& state, Services& ui);
JobResult unhideFromBinaryCarrier(JobState& state, Services& ui);

// The writing half that all of them share: the block series from `frame` into the
// restored file, with the contract above.
JobResult restoreBlockSeries(JobState& state, Services& ui, FrameSource& frame, ReadEnd end);

} // namespace velmoran
