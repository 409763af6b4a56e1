#pragma once

#include <cstdint>

namespace velmoran {

// Whole percent of `done` out of `total`, 0..100. Never divides by zero (an empty
// total counts as complete) and never overflows, whatever the sizes.
inline int percentOf(std::uint64_t done, std::uint64_t total)
{
    if (total == 0 || done >= total)
        return 100;
    if (done <= UINT64_MAX / 100)
        return static_cast<int>(done * 100 / total);
    return static_cast<int>(done / (total / 100)); // both above 2^57: a tiny rounding is harmless
}

} // namespace velmoran
