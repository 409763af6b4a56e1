#pragma once

#include <cstdint>

namespace velmoran {

// Whole percent of `done` out of `total`, 0..100, and 100 only once done reaches total. Never divides by zero (an empty
// total counts as complete) and never overflows, whatever the sizes.
inline int percentOf(std::uint64_t done, std::uint64_t total)
{
    if (total == 0 || done >= total)
        return 100;
    // 100 means complete, so anything short of the total stays below it.
    const std::uint64_t percent = done <= UINT64_MAX / 100 ? done * 100 / total : done / (total / 100);
    return static_cast<int>(percent < 99 ? percent : 99);
}

} // namespace velmoran
