#pragma once

#include "JobState.h"

#include <string>

namespace velmoran {

// The percentage by which the data shrank, as the summary states it: 100 - 10000 / ratio
// with ratio = originalSize * 100 / compressedSize, both divisions truncating. The data
// counts as not compressed when the result is below 1, and also when the compressed size
// is unknown (0) or the ratio is 0, where the formula would divide by zero.
std::int64_t compressionPercent(std::int64_t originalSize, std::int64_t compressedSize);

// The paragraph the hide summary shows: what goes where, how well it compressed, and
// the warnings about the choices made.
std::string composeHideSummary(const JobState& state);

} // namespace velmoran
