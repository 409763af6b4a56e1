#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmoran {

// The samples of a carrier that can hold data, in their carrying order: row by row and
// colour channel by colour channel for a picture (never its alpha channel), channel by
// channel interleaved for a sound. Values are as decoded; bit 0 is the carrying bit.
class SampleReader {
public:
    virtual ~SampleReader() = default;
    // Up to `max` further samples into `out`; 0 at the end and after a failure.
    virtual std::size_t read(std::int32_t* out, std::size_t max) = 0;
    // Why the last read failed: empty while the file read as it should.
    virtual const std::string& error() const = 0;
};

// Hands a rewrite the lowest bits of the next carrying samples, one 0 or 1 byte per
// sample. It may give fewer than asked for; the samples without a bit keep theirs.
class LowBitSupply {
public:
    virtual ~LowBitSupply() = default;
    virtual std::size_t take(std::uint8_t* bits, std::size_t count) = 0;
};

// A supply with no bits: the rest of a carrier is copied with its samples as they were.
class NoLowBits : public LowBitSupply {
public:
    std::size_t take(std::uint8_t*, std::size_t) override { return 0; }
};

} // namespace velmoran
