/*
 * Accumulates RS counts line by line and turns them into an embedding-rate estimate. addLine cuts
 * a line into groups of four samples `stride` apart, and countGroups scores each group under M and
 * -M, both on the samples and on their copy with every lowest bit flipped. The counts only grow,
 * so estimate can be called after any line; it solves a quadratic through smallerRoot.
 */
#include "RsAnalysis.h"

#include "SamplePairs.h"

#include <cmath>
#include <limits>

namespace velmoran::steg {
namespace {

constexpr std::size_t kGroupSize = 4;
constexpr int kPositive = 0; // mask M
constexpr int kNegative = 1; // mask -M
constexpr int kAsIs = 0;
constexpr int kFlipped = 1;

// The roughness of a group: the sum of the absolute differences of its neighbours.
template <typename T> inline T roughness(T a, T b, T c, T d)
{
    // Subtracting the smaller value from the larger keeps each distance non-negative without
    // std::abs. Samples wider than 16 bits are summed in int64 (wide_), where three such distances
    // cannot overflow.
    const auto distance = [](T p, T q) { return p > q ? p - q : q - p; };
    return distance(a, b) + distance(b, c) + distance(c, d);
}

template <typename T> inline T flipUp(T v)
{
    return v ^ 1;
}
template <typename T> inline T flipDown(T v)
{
    // Swaps 2k-1 and 2k: 3 gives (4^1)-1 = 4, and 4 gives (5^1)-1 = 3.
    return ((v + 1) ^ 1) - 1;
}

// Regular and singular counts, indexed [mask][copy].
struct Counts {
    std::int64_t regular[2][2] = {};
    std::int64_t singular[2][2] = {};
};

template <typename T> void countGroups(const std::int32_t* samples, std::size_t groups, std::size_t stride, Counts& n)
{
    const auto classify = [&n](int mask, int copy, T base, T changed) {
        n.regular[mask][copy] += changed > base;
        n.singular[mask][copy] += changed < base;
    };
    for (std::size_t g = 0; g < groups; ++g) {
        const std::int32_t* p = samples + g * kGroupSize * stride;
        const T a = p[0], b = p[stride], c = p[2 * stride], d = p[3 * stride];
        const T base = roughness(a, b, c, d);
        classify(kPositive, kAsIs, base, roughness(a, flipUp(b), flipUp(c), d));
        classify(kNegative, kAsIs, base, roughness(a, flipDown(b), flipDown(c), d));
        // The flipped copy is judged against its own roughness. Applying M to it flips b and c
        // back, hence the plain b and c on the next line.
        const T fa = flipUp(a), fb = flipUp(b), fc = flipUp(c), fd = flipUp(d);
        const T flippedBase = roughness(fa, fb, fc, fd);
        classify(kPositive, kFlipped, flippedBase, roughness(fa, b, c, fd));
        classify(kNegative, kFlipped, flippedBase, roughness(fa, flipDown(fb), flipDown(fc), fd));
    }
}

} // namespace

void RsAnalysis::addLine(const std::int32_t* samples, std::size_t count, std::size_t stride)
{
    Counts n;
    // Trailing samples that do not fill a group are dropped: 10 samples give 2 groups.
    const std::size_t groups = count / kGroupSize;
    if (wide_)
        countGroups<std::int64_t>(samples, groups, stride, n);
    else
        countGroups<std::int32_t>(samples, groups, stride, n);
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 2; ++k) {
            regular_[m][k] += n.regular[m][k];
            singular_[m][k] += n.singular[m][k];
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
    // At x = 0.5 the mapping below would divide by zero.
    if (x == 0.5)
        return std::numeric_limits<double>::quiet_NaN();
    // For example, x = -0.1 gives -0.1 / -0.6, about 0.17.
    return x / (x - 0.5);
}

} // namespace velmoran::steg
