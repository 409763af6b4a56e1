#pragma once

#include "HeaderReader.h"
#include "JobResult.h"
#include "JobState.h"
#include "MessageIds.h"
#include "Services.h"

#include <cstdint>
#include <string>

namespace velmoran {

// Format 2 between the pages and the engine: which carriers can take it, the job for
// the carrier's kind, and the unhide side's search for either format.

// Above this share of a carrier's usable sample bytes a frame is hidden with a warning:
// the guide advises a tenth at most, as detectors gain with every changed sample.
inline constexpr std::uint64_t kStrongShareDivisor = 10;

// The refusal of the carrier in `state` for a format-2 frame of the data file: msg::kNone
// when it fits, kStrongFormatCarrierUnsupported for a kind without usable samples, or
// kCarrierTooSmall. A ".vef" (encrypt only) always fits. `largeShare`, when given, tells
// whether a frame that fits takes more than a tenth of the usable sample bytes (those
// from 1 to 254, counted in a pass over the carrier).
// It leaves the data's compressed size in compressedSize, for the summary, in every case.
// For a hide, the whole check runs behind the "Please wait" box of the carrier-size check
// (235): it reads the data file and the carrier to their ends, seconds for large ones.
MessageId checkStrongCarrier(JobState& state, Services& ui, bool* largeShare = nullptr);

// Compresses the data file as a format-2 frame will: its size in compressedSize; false, and
// no compressedSize, when the file cannot be read.
bool measureStrongCompressedSize(JobState& state);

// The format-2 hide job for the state's choices.
JobResult runStrongHideJob(JobState& state, Services& ui);

// Reads the head of the hidden data in either format: format 1.1 first (its check
// value, then its first block), then format 2 when a password was given. A ".vef"
// says its version. On Done, state.frameFormat tells which was found.
HiddenHeaderOutcome readAnyHiddenHeader(JobState& state, const std::string& password);

// Whether the carrier's format-1.1 frame, marked as written without a password, opens
// without one: its header reads and its first block decompresses.
bool readsWithoutPassword(const JobState& state);

// The format-2 unhide job after readAnyHiddenHeader found format 2.
JobResult runStrongUnhideJob(JobState& state, Services& ui);

} // namespace velmoran
