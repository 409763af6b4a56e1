#pragma once

#include "SampleStream.h"

#include <algorithm>
#include <cstdint>

namespace velmoran::test {

// Low bits from a small generator, up to `limit` of them, for driving a carrier rewriter
// without the engine; bitAt(k) says which bit the k-th sample received.
class PatternBits : public LowBitSupply {
public:
    explicit PatternBits(std::uint64_t limit) : limit_(limit) {}
    std::size_t take(std::uint8_t* bits, std::size_t count) override
    {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit_ - given_));
        for (std::size_t k = 0; k < n; ++k)
            bits[k] = bitAt(given_ + k);
        given_ += n;
        return n;
    }
    static std::uint8_t bitAt(std::uint64_t k) { return static_cast<std::uint8_t>(((k * 2654435761u) >> 11) & 1u); }

private:
    std::uint64_t limit_;
    std::uint64_t given_ = 0;
};

} // namespace velmoran::test
