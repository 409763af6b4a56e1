#pragma once

#include "File.h"
#include "HideJobs.h"
#include "JobResult.h"
#include "JobState.h"
#include "SampleUnits.h"
#include "Services.h"

#include <string>

namespace velmoran::format2 {

// The hide jobs of format 2, alike to format 1.1's: each takes the request's copies of the
// paths and the password (wiped when the request goes), reports its failures through the
// services and says whether it ran to its end: JobResult::Failed after a reported failure
// or a request to stop. Every new file is written beside its target and renamed over it
// only when complete, so a failure leaves the target as it was; a carrier with several
// names (hard links) is the exception, changed where it is so that every name keeps it.

// Writes the data file as a format-2 ".vef" at the request's target.
JobResult encryptToFile(const HideRequest& request, Services& ui);

// Hides the data file at keyed places spread over the carrier's usable units: the bytes
// `layout` names in a picture, wave or voice file, or for PNG and FLAC (the request's
// carrier kind, `layout` null) the low bytes of the decoded samples, encoded again into
// the new file.
JobResult hideInSamples(const HideRequest& request, const SampleUnits* layout, Services& ui);

// Hides the data file in the lines of a text carrier, one frame byte per line.
JobResult hideInText(const HideRequest& request, Services& ui);

// The usable units a frame of this data needs, to check a carrier's room before anything
// is written; -1 when the data file cannot be read.
std::int64_t frameBits(const std::string& dataPath, std::uint64_t dataSize);

enum class HeadOutcome { Done, Refused, OpenFailed, NoMemory };

// Derives the key from the password and opens the first record of the frame in
// state.carrierPath (a ".vef" of version 2, a sample carrier with `layout`, a PNG or FLAC
// carrier without, or a text carrier). On Done the state holds the derived key, the safe recorded name in
// dataPath and the size in originalSize, and frameFormat is 2. Refused covers a wrong
// password, damaged data and a carrier that holds no frame alike.
HeadOutcome readHead(JobState& state, const std::string& password, const SampleUnits* layout);

// Restores the data after readHead: the new file is renamed into place only once every
// record was opened and the data is complete, so a refused frame leaves no file.
// JobResult::Failed after a reported failure.
JobResult restore(JobState& state, Services& ui, const SampleUnits* layout);

// The same into an open file, which keeps what was written before a refusal.
JobResult restoreInto(JobState& state, Services& ui, const SampleUnits* layout, File& out);

} // namespace velmoran::format2
