#pragma once

#include "SampleStream.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct spng_ctx;

namespace velmoran {

// How new pictures are compressed. Once a picture carries, the lowest bit of every colour
// sample is noise (the filler reaches the last sample), so the longer matches zlib's string
// search looks for are broken every few bytes: at level 3 and above the search makes the
// rewrite about half again as slow as decoding and encoding the unchanged picture, and at
// level 1 the file comes out 5% larger than at level 3. Run-length matching after the row
// filters gives such a picture a file no larger than level 3 does (on a dozen photographs
// 5% smaller, as small as at level 6; 17.3 against 17.5 MB for a smooth 12-megapixel
// picture), and takes little longer than the unchanged picture's decoding and encoding the
// same way. (The level matters only as non-zero.)
inline constexpr int kPngCompressionLevel = 3;
inline constexpr int kPngCompressionStrategy = Z_RLE;

// What a PNG header says about the picture's samples.
struct PngGeometry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
    bool interlaced = false;
    int channels = 0;         // samples per pixel as stored
    int carryingChannels = 0; // the colour channels: the alpha channel never carries
    // A palette picture or a grey one of 1, 2 or 4 bits: its samples cannot carry until it
    // is converted to 24-bit RGB or 8-bit grey.
    bool needsConversion = false;

    std::uint64_t carryingSamples() const
    {
        return needsConversion ? 0 : std::uint64_t{width} * height * static_cast<std::uint64_t>(carryingChannels);
    }
};

// Reads the signature and the header chunk only. False, with the reason in `error`,
// when the file cannot be read or its header is not a valid PNG header.
bool readPngGeometry(const std::string& path, PngGeometry& geometry, std::string& error);

// True when the first bytes are the PNG signature.
bool hasPngSignature(const std::uint8_t* head, std::size_t length);

namespace detail {
struct SpngFree {
    void operator()(spng_ctx* ctx) const;
};
struct FileClose {
    void operator()(std::FILE* file) const;
};
using Spng = std::unique_ptr<spng_ctx, SpngFree>;
using CFile = std::unique_ptr<std::FILE, FileClose>;
struct PngChunkLists;

// A decoder that hands out the picture's rows in order. An interlaced picture is decoded
// whole first (its passes scatter every row over the stream); any other one row at a time.
class PngRowDecoder {
public:
    bool open(const std::string& path, std::string& error);
    // The next row in stored layout (16-bit samples big-endian); null at the end or on a
    // failure (then `error` says why). The row is the caller's to change until the next call.
    std::uint8_t* nextRow(std::string& error);
    // Reads the chunks after the image and the end chunk, checking them.
    bool finish(std::string& error);
    const PngGeometry& geometry() const { return geometry_; }
    spng_ctx* context() const { return ctx_.get(); }
    std::size_t rowBytes() const { return rowBytes_; }

private:
    CFile file_;
    Spng ctx_;
    PngGeometry geometry_;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> pixels_; // one row, or the whole of an interlaced picture
    std::uint32_t row_ = 0;
};
} // namespace detail

// The carrying samples of a PNG picture, read row by row.
class PngSampleReader : public SampleReader {
public:
    // False, with error() set, when the file is no PNG or its samples cannot carry.
    bool open(const std::string& path) override;
    std::size_t read(std::int32_t* out, std::size_t max) override;
    // The last byte of each sample: 16-bit samples are big-endian.
    std::size_t readLowBytes(std::uint8_t* out, std::size_t max) override;
    const std::string& error() const override { return error_; }
    const PngGeometry& geometry() const { return decoder_.geometry(); }

private:
    // Up to `max` further samples, each handed to `take(index, row byte, sample bytes)`.
    template <typename Take> std::size_t readWith(std::size_t max, Take take);

    detail::PngRowDecoder decoder_;
    const std::uint8_t* row_ = nullptr;
    std::size_t rowSample_ = 0;
    std::size_t rowSamples_ = 0;
    std::string error_;
};

// Decodes a PNG picture row by row, sets the lowest bit of its carrying samples from a
// supply and encodes it again into `out`, keeping the chunks that describe the picture.
// The new picture is never interlaced; the compression may differ.
// `out` must be open for reading and writing: the end of the new file is read back.
class PngRewriter : public SampleRewriter {
public:
    PngRewriter();
    ~PngRewriter() override;
    // Reads the header and the chunks before the image and writes their copies.
    bool open(const std::string& path, std::FILE* out) override;
    std::uint64_t samplesInNext() const override;
    bool atEnd() const override { return rowsDone_ == decoder_.geometry().height; }
    // Rewrites the next row with bits from `supply`.
    bool rewriteNext(LowBitSupply& supply) override;
    bool rewriteNextLowBytes(LowByteEditor& editor) override;
    // Copies the remaining rows unchanged, then the chunks after the image and the end.
    bool finish() override;
    const std::string& error() const override { return error_; }
    const PngGeometry& geometry() const { return decoder_.geometry(); }

private:
    // The next decoded row; null at the end or on a failure.
    std::uint8_t* nextRow();
    bool encodeRow(std::uint8_t* row);
    bool encodeFailed(int code);

    detail::PngRowDecoder decoder_;
    detail::Spng encoder_;
    std::vector<std::uint8_t> bits_; // a row's lowest bits, or its samples' low bytes
    std::uint32_t rowsDone_ = 0;
    std::unique_ptr<detail::PngChunkLists> chunks_;
    std::string path_;
    std::FILE* out_ = nullptr;
    std::string error_;
};

// Converts a palette picture or a grey one below 8 bits to 8-bit RGB (RGBA when it has
// transparency) or 8-bit grey (with alpha when it has transparency), writing the result to
// `out`. The pixels look the same; the chunks that describe the picture are kept. `out` must
// be open for reading and writing (the end of the new file is read back).
bool convertPngForCarrying(const std::string& path, std::FILE* out, std::string& error);

// Converts the picture at `path` in place as above: the new picture is written beside it
// and takes its place only when complete, so a failure leaves the file as it was.
bool convertPngFile(const std::string& path, std::string& error);

} // namespace velmoran
