#pragma once

#include "ChannelAnalysis.h"

#include <cstdint>

namespace velmoran::steg {

// How a carrier looks to the classic detectors, from best to worst.
enum class Level { NoSign = 0, Suspicious = 1, Flagged = 2 };

// Thresholds; the guide explains where they come from.
// Untouched photographs give Sample Pair estimates within about +-0.07 of 0; a carrier whose
// estimate is at least this high has a fifth of its samples replaced by the estimate of
// the most accurate of the three detectors, far outside that spread.
inline constexpr double kFlaggedRate = 0.20;
// Estimates above this are outside what most untouched signals show, but inside the
// spread of a few (noisy textures, clipped skies).
inline constexpr double kSuspiciousRate = 0.08;
// A chi-square p-value this high says the value pairs are as even as random lowest bits
// leave them; noisy textures can show it without any embedding, so on its own it only
// makes a carrier suspicious. Short prefixes hold too few samples for a verdict: their
// p-values are shown, not judged.
inline constexpr double kChiSquareEven = 0.95;
// RS estimates outside this range come from a quadratic without a usable root (random
// lowest bits in every sample make it degenerate) and are not taken as a rate.
inline constexpr double kRsMin = -0.5;
inline constexpr double kRsMax = 1.5;
// A text is flagged when at least this share of its lines ends in tabs or spaces,
// suspicious from the lower share on: editors and most programs that write text leave
// few or no such lines, while a hidden frame puts blanks behind one line per byte.
inline constexpr double kTextFlaggedShare = 0.25;
inline constexpr double kTextSuspiciousShare = 0.05;

bool rsUsable(double rs);
Level judgeChannel(const ChannelFindings& findings);

struct TextFindings {
    std::int64_t lines = 0;
    std::int64_t trailingWhitespace = 0; // lines that end in a tab or a space
    double share() const { return lines > 0 ? static_cast<double>(trailingWhitespace) / lines : 0.0; }
};

Level judgeText(const TextFindings& findings);

} // namespace velmoran::steg
