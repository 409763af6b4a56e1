#pragma once

#include "Services.h"
#include "JobState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmoran {

struct PayloadMeasure {
    std::int64_t compressedSize = 0; // sum of the compressed block lengths
    std::int64_t frameLength = 0;    // every byte the frame takes in a carrier
};

// Compresses the data file as the carrier jobs will (a data length that is a multiple
// of the chunk size ends with an empty block) and counts the frame exactly:
// 1 + (name length + 1) + 4 + the sum over blocks of (2 + L). Nothing when the file
// cannot be read or compression fails.
std::optional<PayloadMeasure> measurePayload(const std::string& dataPath, std::string_view recordedName,
                                             Services& ui);

// The compressed size of dataPath, also left in compressedSize; 0 when it cannot be measured.
std::int64_t measureCompressedSize(JobState& state, Services& ui);

// Frame bytes the carrier described in the state can take; 0 when its header reaches
// its end.
std::int64_t carrierCapacity(const JobState& state);

// True when the carrier cannot take the whole frame of dataPath; false when dataPath
// cannot be measured, which the job then reports. For a text carrier whose line scan
// stopped at a long line, says first why so few lines count (1114).
bool carrierTooSmall(JobState& state, Services& ui);

} // namespace velmoran
