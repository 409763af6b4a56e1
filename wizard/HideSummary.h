#pragma once

#include "JobState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmoran {

// The percentage by which the data shrank, as the summary states it: 100 - 10000 / ratio
// with ratio = originalSize * 100 / compressedSize, both divisions truncating. The data
// counts as not compressed when the result is below 1, and also when the compressed size
// was not measured, is 0 or gives a ratio of 0, where the formula would divide by zero.
std::int64_t compressionPercent(std::int64_t originalSize, std::optional<std::int64_t> compressedSize);

// The paragraph the hide summary shows: what goes where, how well it compressed, and
// the warnings about the choices made.
std::string composeHideSummary(const JobState& state);

} // namespace velmoran
