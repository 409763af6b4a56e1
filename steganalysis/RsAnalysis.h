#pragma once

#include <cstddef>
#include <cstdint>

namespace velmoran::steg {

// RS analysis: groups of four neighbouring samples are regular or singular depending on
// whether flipping the middle two lowest bits (mask M, flips 2k <-> 2k+1) or shifting them
// the other way (mask -M, 2k-1 <-> 2k) makes the group rougher or smoother. In untouched
// signals both masks agree; random lowest bits pull the M counts together while the -M
// counts drift apart. The counts of the signal and of its copy with every lowest bit
// flipped give a quadratic whose root yields the embedding rate.
class RsAnalysis {
public:
    // Samples of up to 16 bits are worked on in 32-bit arithmetic, wider ones in 64-bit.
    explicit RsAnalysis(int sampleBits = 8) : wide_(sampleBits > 16) {}

    void addLine(const std::int32_t* samples, std::size_t count, std::size_t stride);
    std::uint64_t groups() const { return groups_; }
    // The estimated embedding rate; NaN without any group.
    double estimate() const;

private:
    // Regular and singular counts for M and -M, on the samples as they are and with every
    // lowest bit flipped.
    std::int64_t regular_[2][2] = {};
    std::int64_t singular_[2][2] = {};
    std::uint64_t groups_ = 0;
    bool wide_;
};

} // namespace velmoran::steg
