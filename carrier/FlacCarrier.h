#pragma once

#include "SampleStream.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velmoran {

// The compression level new streams are encoded with: libFLAC's own default.
inline constexpr unsigned kFlacCompressionLevel = 5;

// What a FLAC stream's first metadata block says about its samples.
struct FlacGeometry {
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t minBlockSize = 0;
    std::uint32_t maxBlockSize = 0;
    std::uint64_t totalFrames = 0; // samples per channel; 0 when the stream does not say

    std::uint64_t carryingSamples() const { return totalFrames * channels; }
};

// The sample widths whose lowest bit carries.
bool isFlacCarryingWidth(std::uint32_t bits);

// True when the first bytes are the FLAC stream marker "fLaC".
bool hasFlacMarker(const std::uint8_t* head, std::size_t length);

// Reads the marker and the stream information block only. False, with the reason in
// `error`, when the file cannot be read or does not start as a FLAC stream should.
bool readFlacGeometry(const std::string& path, FlacGeometry& geometry, std::string& error);

namespace detail {
class FlacDecoding;
class FlacEncoding;
} // namespace detail

// The carrying samples of a FLAC stream in interleaved order, read block by block.
class FlacSampleReader : public SampleReader {
public:
    FlacSampleReader();
    ~FlacSampleReader() override;
    bool open(const std::string& path) override;
    std::size_t read(std::int32_t* out, std::size_t max) override;
    std::size_t readLowBytes(std::uint8_t* out, std::size_t max) override;
    const std::string& error() const override;
    const FlacGeometry& geometry() const;

private:
    // Up to `max` further samples, each handed to `take(index, sample)`.
    template <typename Take> std::size_t readWith(std::size_t max, Take take);

    std::unique_ptr<detail::FlacDecoding> decoding_;
    std::size_t next_ = 0; // the next interleaved sample of the current block
};

// Decodes a FLAC stream block by block, sets the lowest bit of the samples from a supply
// and encodes every block again into `out` with the same sample rate, channels, width and
// block size, in verify mode. The metadata blocks are kept; a seek table is rebuilt.
class FlacRewriter : public SampleRewriter {
public:
    FlacRewriter();
    ~FlacRewriter() override;
    // `out` must be seekable: the encoder writes the stream information last.
    bool open(const std::string& path, std::FILE* out) override;
    // Rewrites the next block with bits from `supply`; false at the end or on a failure.
    bool rewriteNext(LowBitSupply& supply) override;
    bool rewriteNextLowBytes(LowByteEditor& editor) override;
    bool atEnd() const override;
    // Interleaved samples in the next block (the last may be shorter).
    std::uint64_t samplesInNext() const override;
    // Copies the remaining blocks unchanged and completes the stream.
    bool finish() override;
    const std::string& error() const override;
    const FlacGeometry& geometry() const;

private:
    // Encodes the decoded block as it now is and decodes the next.
    bool encodeBlock();

    std::unique_ptr<detail::FlacDecoding> decoding_;
    std::unique_ptr<detail::FlacEncoding> encoding_;
    std::vector<std::uint8_t> bits_; // a block's lowest bits, or its samples' low bytes
    std::vector<const std::int32_t*> channels_;
};

} // namespace velmoran
