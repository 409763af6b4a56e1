#pragma once

#include "CarrierKind.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace velmoran {

// The samples of a carrier that can hold data, in their carrying order: row by row and
// colour channel by colour channel for a picture (never its alpha channel), channel by
// channel interleaved for a sound. Values are as decoded; bit 0 is the carrying bit.
class SampleReader {
public:
    virtual ~SampleReader() = default;
    // False, with error() set, when the file is no such carrier or cannot carry.
    virtual bool open(const std::string& path) = 0;
    // Up to `max` further samples into `out`; 0 at the end and after a failure.
    virtual std::size_t read(std::int32_t* out, std::size_t max) = 0;
    // Up to `max` further samples' low bytes into `out` (see lowByteOf); 0 at the end and
    // after a failure.
    virtual std::size_t readLowBytes(std::uint8_t* out, std::size_t max) = 0;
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

// Is handed the low bytes of the carrying samples of one piece of a carrier (a picture's
// row, a sound's block), in carrying order, to change them where they lie; the samples
// are encoded with the bytes it leaves.
class LowByteEditor {
public:
    virtual ~LowByteEditor() = default;
    virtual void edit(std::uint8_t* lowBytes, std::size_t count) = 0;
};

// The low byte of a sample as a number from 0 to 255: its lowest 8 bits, or for an 8-bit
// signed sample (FLAC) its value plus 128. Either way 0 and 255 are where a step of one
// outwards would carry into the sample's other bits or leave its range, and a new low
// byte changes the sample by the difference.
inline std::uint8_t lowByteOf(std::int32_t sample, bool signed8)
{
    return static_cast<std::uint8_t>(signed8 ? sample + 128 : sample);
}

// A supply with no bits: the rest of a carrier is copied with its samples as they were.
class NoLowBits : public LowBitSupply {
public:
    std::size_t take(std::uint8_t*, std::size_t) override { return 0; }
};

// Decodes a carrier unit by unit (a picture's rows, a sound's blocks), sets the lowest bit
// of each carrying sample from a supply and encodes every unit again into a new file.
// Memory holds one unit (an interlaced picture excepted), whatever the carrier's length.
class SampleRewriter {
public:
    virtual ~SampleRewriter() = default;
    // Reads the carrier's header and metadata and starts the new file in `out`, which must
    // be open for reading and writing and seekable.
    virtual bool open(const std::string& path, std::FILE* out) = 0;
    virtual bool atEnd() const = 0;
    // Carrying samples in the next unit.
    virtual std::uint64_t samplesInNext() const = 0;
    // Rewrites the next unit with bits from `supply`.
    virtual bool rewriteNext(LowBitSupply& supply) = 0;
    // Rewrites the next unit with the low bytes of its carrying samples as `editor` leaves
    // them.
    virtual bool rewriteNextLowBytes(LowByteEditor& editor) = 0;
    // Copies the remaining units unchanged and completes the new file.
    virtual bool finish() = 0;
    // Why the carrier or the new file failed; empty while all went well.
    virtual const std::string& error() const = 0;
};

// True for the carrier kinds whose samples are stored compressed and are rewritten.
bool isEncodedCarrier(CarrierKind kind);

// The readers and rewriters of those kinds; null for any other kind.
std::unique_ptr<SampleReader> newSampleReader(CarrierKind kind);
std::unique_ptr<SampleRewriter> newSampleRewriter(CarrierKind kind);

// Opens the carrying samples of the PNG or FLAC file at `path` for reading. Null, with the
// reason in `error`, when the file is none of them or cannot carry.
std::unique_ptr<SampleReader> openSampleReader(CarrierKind kind, const std::string& path, std::string& error);

} // namespace velmoran
