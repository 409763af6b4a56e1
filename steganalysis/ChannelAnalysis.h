#pragma once

#include "SampleSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmoran::steg {

// The chi-square test is also run on these many growing prefixes of each channel
// (1/n, 2/n, ... of its samples): sequential embedding keeps the p-value near 1 up to
// where the message ends.
inline constexpr int kPrefixSteps = 20;

struct PrefixPoint {
    double fraction = 0.0; // share of the channel's samples in the prefix
    double pValue = -1.0;  // negative: too few samples for the test
};

// What the detectors found in one channel.
struct ChannelFindings {
    std::uint64_t samples = 0;
    double spa = 0.0;         // Sample Pair Analysis' embedding rate (NaN: no pair)
    double rs = 0.0;          // RS analysis' embedding rate (NaN: no group)
    double chiSquareP = -1.0; // over all samples; negative: too few for the test
    std::vector<PrefixPoint> prefixes;
};

enum class AnalysisResult { Done, ReadFailed, Empty };

// Runs every detector over the source in one pass; one line buffer, counters per channel,
// and a value histogram per channel of at most 2^16 entries.
AnalysisResult analyzeSamples(SampleSource& source, std::vector<ChannelFindings>& channels);

} // namespace velmoran::steg
