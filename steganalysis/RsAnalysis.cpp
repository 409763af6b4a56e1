#include "RsAnalysis.h"

#include "SamplePairs.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace velmoran::steg {
namespace {

constexpr std::size_t kGroupSize = 4;
constexpr int kPositive = 0; // mask M
constexpr int kNegative = 1; // mask -M
constexpr int kAsIs = 0;
constexpr int kFlipped = 1;

// The roughness of a group: the sum of the absolute differences of its neighbours.
inline std::int64_t roughness(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
{
    return std::llabs(b - a) + std::llabs(c - b) + std::llabs(d - c);
}

inline std::int64_t flipUp(std::int64_t v) { return v ^ 1; }
inline std::int64_t flipDown(std::int64_t v) { return ((v + 1) ^ 1) - 1; }

} // namespace

void RsAnalysis::addLine(const std::int32_t* samples, std::size_t count, std::size_t stride)
{
    std::int64_t regular[2][2] = {}, singular[2][2] = {};
    const auto classify = [&](int mask, int copy, std::int64_t base, std::int64_t changed) {
        regular[mask][copy] += changed > base;
        singular[mask][copy] += changed < base;
    };
    const std::size_t groups = count / kGroupSize;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::int32_t* p = samples + g * kGroupSize * stride;
        const std::int64_t a = p[0], b = p[stride], c = p[2 * stride], d = p[3 * stride];
        const std::int64_t base = roughness(a, b, c, d);
        classify(kPositive, kAsIs, base, roughness(a, flipUp(b), flipUp(c), d));
        classify(kNegative, kAsIs, base, roughness(a, flipDown(b), flipDown(c), d));
        const std::int64_t fa = flipUp(a), fb = flipUp(b), fc = flipUp(c), fd = flipUp(d);
        const std::int64_t flippedBase = roughness(fa, fb, fc, fd);
        classify(kPositive, kFlipped, flippedBase, roughness(fa, b, c, fd));
        classify(kNegative, kFlipped, flippedBase, roughness(fa, flipDown(fb), flipDown(fc), fd));
    }
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 2; ++k) {
            regular_[m][k] += regular[m][k];
            singular_[m][k] += singular[m][k];
        }
    groups_ += groups;
}

double RsAnalysis::estimate() const
{
    if (groups_ == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double n = static_cast<double>(groups_);
    const auto gap = [&](int mask, int copy) {
        return static_cast<double>(regular_[mask][copy] - singular_[mask][copy]) / n;
    };
    const double d0 = gap(kPositive, kAsIs);
    const double d1 = gap(kPositive, kFlipped);
    const double dn0 = gap(kNegative, kAsIs);
    const double dn1 = gap(kNegative, kFlipped);
    const double x = smallerRoot(2.0 * (d1 + d0), dn0 - dn1 - d1 - 3.0 * d0, d0 - dn0);
    if (x == 0.5)
        return std::numeric_limits<double>::quiet_NaN();
    return x / (x - 0.5);
}

} // namespace velmoran::steg
