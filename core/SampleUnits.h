#pragma once

#include <cstdint>

namespace velmoran {

// The bytes of a carrier file that may carry one hidden bit each, its units: `runs` runs (a
// picture's rows; one run for a sound), `runStride` bytes apart, each of `groupsPerRun`
// groups (a pixel, an audio sample) of `groupBytes` bytes whose first `unitsPerGroup` bytes
// are units. Units are numbered in file order; nothing outside them (headers, row padding,
// alpha, the high bytes of audio samples) is ever touched.
struct SampleUnits {
    std::int64_t start = 0;
    std::int64_t runStride = 0;
    std::uint64_t runs = 0;
    std::uint64_t groupsPerRun = 0;
    unsigned groupBytes = 1;
    unsigned unitsPerGroup = 1;

    std::uint64_t unitsPerRun() const { return groupsPerRun * unitsPerGroup; }
    std::uint64_t units() const { return runs * unitsPerRun(); }
    std::int64_t offsetOf(std::uint64_t unit) const
    {
        const std::uint64_t perRun = unitsPerRun();
        const std::uint64_t run = unit / perRun;
        const std::uint64_t inRun = unit % perRun;
        return start + static_cast<std::int64_t>(run) * runStride +
               static_cast<std::int64_t>((inRun / unitsPerGroup) * groupBytes + inRun % unitsPerGroup);
    }
};

} // namespace velmoran
