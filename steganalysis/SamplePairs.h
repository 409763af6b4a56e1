#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoran::steg {

// Sample Pair Analysis: neighbouring samples (u, v) of one channel fall into trace sets
// by their difference. In untouched signals the odd differences whose smaller value is
// odd (X) are about as frequent as those whose smaller value is even (Y); replacing a
// fraction p of the lowest bits moves pairs between those sets in a way fixed by p,
// which gives a quadratic in p over the counts of X, Y, pairs of equal values (D0) and
// pairs that differ only in the lowest bit (C0 with D0).
class SamplePairs {
public:
    // Adds the pairs of neighbours among `count` samples spaced `stride` apart.
    void addLine(const std::int32_t* samples, std::size_t count, std::size_t stride);
    std::uint64_t pairs() const { return pairs_; }
    // The estimated fraction of samples that carry replaced bits (the embedding rate):
    // the smaller root of the quadratic; negative values are kept as found. NaN without
    // any pair.
    double estimate() const;

private:
    std::uint64_t pairs_ = 0;
    std::uint64_t x_ = 0;     // odd difference, smaller value odd
    std::uint64_t y_ = 0;     // odd difference, smaller value even
    std::uint64_t equal_ = 0; // u == v
    std::uint64_t close_ = 0; // u and v differ only in the lowest bit
};

// The root of a p^2 + b p + c = 0 nearest to 0 (the vertex when there is no real root,
// the linear solution when a is 0).
double smallerRoot(double a, double b, double c);

} // namespace velmoran::steg
