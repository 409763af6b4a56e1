#pragma once

#include <cstdint>
#include <vector>

namespace velmoran::steg {

// The chi-square attack on pairs of values: replacing lowest bits with random bits makes
// the counts of 2k and 2k+1 alike. The statistic compares the count of each even value
// with the mean of its pair; the p-value near 1 says the pairs are as equal as random
// lowest bits make them, near 0 that they are as unequal as untouched samples leave them.
class PairHistogram {
public:
    // Samples wider than 16 bits are counted by their lowest 16 bits: a pair 2k/2k+1
    // stays one pair there.
    explicit PairHistogram(int sampleBits);

    void add(const std::int32_t* samples, std::size_t count, std::size_t stride);
    std::uint64_t total() const { return total_; }
    // The p-value over everything added so far; negative when fewer than two pairs hold
    // enough samples for the test.
    double pValue() const;

private:
    std::vector<std::uint64_t> counts_;
    std::uint32_t mask_;
    std::uint64_t total_ = 0;
};

// P(X >= x) for X chi-square distributed with `degrees` degrees of freedom.
double chiSquareUpperTail(double x, double degrees);

} // namespace velmoran::steg
