/*
 * Reads and rewrites the colour samples of PNG pictures through libspng, one row at a time.
 * PngRowDecoder decodes a row on each call, or decodes an interlaced picture whole and hands out
 * its rows. PngSampleReader walks each row's carrying samples through forEachCarryingSample.
 * PngRewriter changes each decoded row in place and feeds it to a progressive encoder that was
 * given the copied pre-image chunks first. Once the last row is written, appendChunksAfterImage
 * splices the source's kept trailing chunks in before the encoder's end chunk.
 * convertPngForCarrying and convertPngFile turn palette and low-depth pictures into 8-bit ones,
 * writing the result beside the original before it replaces it.
 */
#include "PngCarrier.h"

#include "FileSystem.h"
#include "ReplacementFile.h"
#include "SecureMemory.h"

#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmoran {
namespace detail {

// The deleter for Spng handles, so every early return frees the context.
void SpngFree::operator()(spng_ctx* ctx) const
{
    spng_ctx_free(ctx);
}

void FileClose::operator()(std::FILE* file) const
{
    std::fclose(file);
}

} // namespace detail

namespace {

using detail::CFile;
using detail::Spng;

// The PNG signature: hasPngSignature compares against it, and appendChunksAfterImage skips exactly
// this many bytes before the first chunk.
constexpr std::uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Bounds on what a header may make us allocate. A row is held whole, so a picture wider
// than this is refused; an interlaced picture is decoded whole, so its size is bounded too.
constexpr std::size_t kMaxRowBytes = std::size_t{64} << 20;
// Also bounds the whole decoded picture that convertPngForCarrying builds.
constexpr std::size_t kMaxInterlacedBytes = std::size_t{256} << 20;
// Ancillary chunks are held in memory while the picture is copied.
constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;
// The total size of ancillary chunks the decoder may hold at once, passed to spng_set_chunk_limits
// with the per-chunk bound.
constexpr std::size_t kMaxChunkCache = std::size_t{64} << 20;

constexpr int kBitsOfByte = 8;
// Four bytes each of length, type and check value. An end chunk has no data, so it is exactly this
// size, which is why the new file's last 12 bytes are read back.
constexpr std::size_t kChunkFrame = 12; // length, type and check value around a chunk's data
constexpr std::size_t kCopyBuffer = 64 * 1024;
// In the PNG standard a lower-case fourth letter (bit 0x20 set) marks a chunk safe to copy.
constexpr std::uint8_t kSafeToCopyBit = 0x20; // in the last letter of a chunk's type

// Samples per stored pixel. It returns 0 for an unknown colour type, which fillGeometry reports as
// a failure.
int channelsOf(std::uint8_t colourType)
{
    switch (colourType) {
    case SPNG_COLOR_TYPE_GRAYSCALE:
    case SPNG_COLOR_TYPE_INDEXED:
        return 1;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return 3;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        return 4;
    default:
        return 0;
    }
}

// Grey and grey-with-alpha carry in one channel and the truecolour types in three; alpha never
// does. An indexed picture also gets 1, but it needs conversion first.
int colourChannelsOf(std::uint8_t colourType)
{
    return colourType == SPNG_COLOR_TYPE_TRUECOLOR || colourType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 3 : 1;
}

std::string describe(int code)
{
    return spng_strerror(code);
}

// A decoder or encoder reading or writing through a stdio stream, which buffers the many
// small transfers of chunk headers.
int readStream(spng_ctx*, void* user, void* dest, std::size_t length)
{
    auto* file = static_cast<std::FILE*>(user);
    const std::size_t got = std::fread(dest, 1, length, file);
    if (got == length)
        return 0;
    // A short read is an I/O error only when the stream says so; otherwise spng sees the stream
    // end early.
    return std::ferror(file) ? SPNG_IO_ERROR : SPNG_IO_EOF;
}

int writeStream(spng_ctx*, void* user, void* src, std::size_t length)
{
    return std::fwrite(src, 1, length, static_cast<std::FILE*>(user)) == length ? 0 : SPNG_IO_ERROR;
}

bool fillGeometry(const spng_ihdr& ihdr, PngGeometry& g)
{
    g.width = ihdr.width;
    g.height = ihdr.height;
    g.bitDepth = ihdr.bit_depth;
    g.colourType = ihdr.color_type;
    g.interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    g.channels = channelsOf(ihdr.color_type);
    g.carryingChannels = colourChannelsOf(ihdr.color_type);
    // For example, a 4-bit grey picture or any palette picture must be converted before it can
    // carry.
    g.needsConversion = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED || ihdr.bit_depth < kBitsOfByte;
    // False only for a colour type channelsOf does not know.
    return g.channels > 0;
}

Spng newDecoder(std::FILE* file)
{
    Spng ctx(spng_ctx_new(0));
    if (!ctx)
        return ctx;
    // Unknown chunks are kept so copyChunks can pass them on to the encoder.
    spng_set_option(ctx.get(), SPNG_KEEP_UNKNOWN_CHUNKS, 1);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCache);
    // A damaged ancillary chunk is a damaged file, not one to drop silently.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    // The context reads through `file`, so the file must outlive it. The callers declare the file
    // before the context, so it is destroyed after it.
    spng_set_png_stream(ctx.get(), readStream, file);
    return ctx;
}

// Which chunks a copy keeps: a converted picture loses those tied to its old layout.
enum class ChunkSet { All, WithoutLayout };

} // namespace

namespace detail {
// The encoder keeps pointers to the lists it is given, so they live as long as it does.
struct PngChunkLists {
    // Sized by copyChunks from the counts the decoder reports.
    std::vector<spng_splt> splt;
    std::vector<spng_text> text;
    std::vector<spng_unknown_chunk> unknown;
};
} // namespace detail

namespace {

using detail::PngChunkLists;

// Hands the chunks read before the image from `from` to the encoder `to`, which writes them
// before its image data. (The chunks after the image are copied as they are, see below.)
void copyChunks(spng_ctx* from, spng_ctx* to, ChunkSet set, PngChunkLists& lists)
{
        // Palette, transparency, significant bits, background and histogram describe the old
        // sample layout, so only an unconverted copy keeps them.
        if (set == ChunkSet::All) {
            spng_plte plte;
            if (spng_get_plte(from, &plte) == 0)
                spng_set_plte(to, &plte);
            spng_trns trns;
            if (spng_get_trns(from, &trns) == 0)
                spng_set_trns(to, &trns);
            spng_sbit sbit;
            if (spng_get_sbit(from, &sbit) == 0)
                spng_set_sbit(to, &sbit);
            spng_bkgd bkgd;
            if (spng_get_bkgd(from, &bkgd) == 0)
                spng_set_bkgd(to, &bkgd);
            spng_hist hist;
            if (spng_get_hist(from, &hist) == 0)
                spng_set_hist(to, &hist);
        }
        // The colour-space, physical size, offset and Exif chunks still hold after a conversion,
        // so both sets copy them.
        spng_chrm_int chrm;
        if (spng_get_chrm_int(from, &chrm) == 0)
            spng_set_chrm_int(to, &chrm);
        std::uint32_t gama = 0;
        if (spng_get_gama_int(from, &gama) == 0)
            spng_set_gama_int(to, gama);
        spng_iccp iccp;
        if (spng_get_iccp(from, &iccp) == 0)
            spng_set_iccp(to, &iccp);
        std::uint8_t intent = 0;
        if (spng_get_srgb(from, &intent) == 0)
            spng_set_srgb(to, intent);
        spng_phys phys;
        if (spng_get_phys(from, &phys) == 0)
            spng_set_phys(to, &phys);
        spng_offs offs;
        if (spng_get_offs(from, &offs) == 0)
            spng_set_offs(to, &offs);
        spng_exif exif;
        if (spng_get_exif(from, &exif) == 0)
            spng_set_exif(to, &exif);
    spng_time time;
    if (spng_get_time(from, &time) == 0)
        spng_set_time(to, &time);
    std::uint32_t count = 0;
    // A first call with a null list asks only for the count; the second fills the list sized to
    // it.
    if (spng_get_splt(from, nullptr, &count) == 0 && count > 0) {
        lists.splt.resize(count);
        if (spng_get_splt(from, lists.splt.data(), &count) == 0)
            spng_set_splt(to, lists.splt.data(), count);
    }
    count = 0;
    if (spng_get_text(from, nullptr, &count) == 0 && count > 0) {
        lists.text.resize(count);
        if (spng_get_text(from, lists.text.data(), &count) == 0)
            spng_set_text(to, lists.text.data(), count);
    }
    count = 0;
    if (spng_get_unknown_chunks(from, nullptr, &count) == 0 && count > 0) {
        lists.unknown.resize(count);
        if (spng_get_unknown_chunks(from, lists.unknown.data(), &count) == 0) {
            // A chunk marked unsafe to copy no longer describes the changed pixels.
            std::erase_if(lists.unknown, [](const spng_unknown_chunk& c) { return (c.type[3] & kSafeToCopyBit) == 0; });
            if (!lists.unknown.empty())
                spng_set_unknown_chunks(to, lists.unknown.data(), static_cast<std::uint32_t>(lists.unknown.size()));
        }
    }
}

// The encoder writes through writeStream to `out` with the compression settings from the header.
Spng newEncoder(std::FILE* out, const spng_ihdr& ihdr)
{
    Spng ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return ctx;
    spng_set_png_stream(ctx.get(), writeStream, out);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kPngCompressionLevel);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, kPngCompressionStrategy);
    spng_ihdr copy = ihdr;
    // Rows are encoded in order one at a time, so the new picture is always written without
    // interlacing.
    copy.interlace_method = SPNG_INTERLACE_NONE;
    // A rejected header gives an empty handle, which callers test as a failure.
    if (spng_set_ihdr(ctx.get(), &copy) != 0)
        return nullptr;
    return ctx;
}

// Chunk lengths are stored big-endian: bytes 0, 0, 1, 0 give 256.
std::uint32_t bigEndian32(const std::uint8_t* b)
{
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// The chunks after the image data that a new picture keeps: text, time, Exif data and any
// chunk marked safe to copy; one marked unsafe no longer describes the changed pixels.
bool keepAfterImage(const std::uint8_t* type)
{
    // These types are kept whatever their safe-to-copy bit says; "tIME" ends in an upper-case
    // letter, so the bit test alone would drop it.
    static constexpr const char* kKept[] = {"tEXt", "zTXt", "iTXt", "tIME", "eXIf"};
    for (const char* kept : kKept)
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    return (type[3] & kSafeToCopyBit) != 0;
}

// The encoder ends the new file with the end chunk once its last row is written and writes
// no chunks of its own after the image data, so the original's chunks from there on are
// copied as they are, between the image data and a new end chunk. The decoder has checked
// them already.
bool appendChunksAfterImage(const std::string& source, std::FILE* out, std::string& error)
{
    // The source is opened again, apart from the decoder, and walked chunk by chunk from just past
    // the signature.
    CFile in(std::fopen(source.c_str(), "rb"));
    std::uint8_t head[8];
    if (!in || std::fread(head, 1, sizeof kPngSignature, in.get()) != sizeof kPngSignature) {
        error = "the picture cannot be read again";
        return false;
    }
    std::vector<std::uint8_t> buffer(kCopyBuffer);
    std::uint8_t end[kChunkFrame];
    bool afterImage = false;
    // The new file must end in the encoder's end chunk. It is saved in `end`, and the stream is
    // moved back over it so the copied chunks overwrite it and the saved chunk goes after them.
    // This needs `out` to be readable and seekable.
    if (fseeko(out, -static_cast<off_t>(kChunkFrame), SEEK_END) != 0 || std::fread(end, 1, kChunkFrame, out) != kChunkFrame ||
        std::memcmp(end + 4, "IEND", 4) != 0 || fseeko(out, -static_cast<off_t>(kChunkFrame), SEEK_END) != 0) {
        error = "the new picture cannot be completed";
        return false;
    }
    for (;;) {
        if (std::fread(head, 1, sizeof head, in.get()) != sizeof head) {
            error = "the picture ends without its end chunk";
            return false;
        }
        // The data length plus its 4-byte check value; the 8-byte header has already been read. 64
        // bits keep a length of 0xFFFFFFFF from wrapping.
        const std::uint64_t length = bigEndian32(head) + std::uint64_t{4};
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            break;
        const bool imageData = std::memcmp(head + 4, "IDAT", 4) == 0;
        // Turns on at the first image data chunk and stays on. Chunks before it were handed to the
        // encoder by copyChunks, and image data chunks were replaced by the encoder's own, so both
        // are skipped.
        afterImage = afterImage || imageData;
        if (!afterImage || imageData || !keepAfterImage(head + 4)) {
            if (fseeko(in.get(), static_cast<off_t>(length), SEEK_CUR) != 0) {
                error = "the picture cannot be read again";
                return false;
            }
            continue;
        }
        if (std::fwrite(head, 1, sizeof head, out) != sizeof head) {
            error = "the new picture cannot be written";
            return false;
        }
        // Copies the data and check value in pieces of at most 64 KiB.
        for (std::uint64_t left = length; left > 0;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
            if (std::fread(buffer.data(), 1, n, in.get()) != n || std::fwrite(buffer.data(), 1, n, out) != n) {
                error = "the chunks after the image cannot be copied";
                return false;
            }
            left -= n;
        }
    }
    // The saved end chunk closes the file. The flush makes write failures show here, not later
    // when the caller closes the stream.
    if (std::fwrite(end, 1, kChunkFrame, out) != kChunkFrame || std::fflush(out) != 0) {
        error = "the new picture cannot be written";
        return false;
    }
    return true;
}

} // namespace

bool hasPngSignature(const std::uint8_t* head, std::size_t length)
{
    // Fewer than eight bytes never match.
    return length >= sizeof kPngSignature && std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0;
}

bool readPngGeometry(const std::string& path, PngGeometry& geometry, std::string& error)
{
    CFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // Only the header is decoded; the context is freed before the file by declaration order.
    Spng ctx = newDecoder(file.get());
    spng_ihdr ihdr{};
    // SPNG_EMEM stands for a context that could not be allocated.
    const int code = ctx ? spng_get_ihdr(ctx.get(), &ihdr) : SPNG_EMEM;
    if (code != 0) {
        error = describe(code);
        return false;
    }
    if (!fillGeometry(ihdr, geometry)) {
        error = describe(SPNG_ECOLOR_TYPE);
        return false;
    }
    return true;
}

namespace detail {

bool PngRowDecoder::open(const std::string& path, std::string& error)
{
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    ctx_ = newDecoder(file_.get());
    spng_ihdr ihdr{};
    int code = ctx_ ? spng_get_ihdr(ctx_.get(), &ihdr) : SPNG_EMEM;
    if (code == 0 && !fillGeometry(ihdr, geometry_))
        code = SPNG_ECOLOR_TYPE;
    if (code == 0)
        code = spng_decoded_image_size(ctx_.get(), SPNG_FMT_RAW, &rowBytes_);
    if (code != 0) {
        error = describe(code);
        return false;
    }
    const std::size_t imageBytes = rowBytes_;
    rowBytes_ /= geometry_.height;
    // Checked before any allocation that the header's size would drive.
    if (rowBytes_ > kMaxRowBytes || (geometry_.interlaced && imageBytes > kMaxInterlacedBytes)) {
        error = "the picture is too large";
        return false;
    }
    // An interlaced picture is decoded into pixels_ at once; any other starts a progressive decode
    // with a buffer reused for each row.
    if (geometry_.interlaced) {
        pixels_.resize(imageBytes);
        code = spng_decode_image(ctx_.get(), pixels_.data(), pixels_.size(), SPNG_FMT_RAW, 0);
    } else {
        pixels_.resize(rowBytes_);
        code = spng_decode_image(ctx_.get(), nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE);
    }
    if (code != 0) {
        error = describe(code);
        return false;
    }
    return true;
}

std::uint8_t* PngRowDecoder::nextRow(std::string& error)
{
    if (row_ >= geometry_.height)
        return nullptr;
    if (geometry_.interlaced)
        return pixels_.data() + rowBytes_ * row_++;
    const int code = spng_decode_row(ctx_.get(), pixels_.data(), pixels_.size());
    // spng reports the end of the image with the last row, which is no failure.
    if (code != 0 && code != SPNG_EOI) {
        error = describe(code);
        return nullptr;
    }
    ++row_;
    return pixels_.data();
}

bool PngRowDecoder::finish(std::string& error)
{
    // Decodes the chunks after the image and checks their check values, which the decoder treats
    // as errors.
    const int code = spng_decode_chunks(ctx_.get());
    if (code != 0) {
        error = describe(code);
        return false;
    }
    return true;
}

} // namespace detail

namespace {

// The carrying samples of one row: pixel after pixel, the colour channels of each.
template <typename Visit>
void forEachCarryingSample(const PngGeometry& g, std::size_t first, std::size_t count, Visit visit)
{
    // One or two bytes per sample, since depths below 8 are refused. For example, 16-bit RGBA from
    // sample 5 gives pixel 1, channel 2 and offset (1*4+2)*2 = 12; the alpha channel is stepped
    // over.
    const std::size_t bytes = g.bitDepth / kBitsOfByte;
    const auto colours = static_cast<std::size_t>(g.carryingChannels);
    const auto channels = static_cast<std::size_t>(g.channels);
    std::size_t pixel = first / colours, channel = first % colours;
    for (std::size_t k = first; k < first + count; ++k) {
        // The last byte of a sample holds its lowest bit: 16-bit samples are big-endian.
        visit(k, (pixel * channels + channel) * bytes, bytes);
        if (++channel == colours) {
            channel = 0;
            ++pixel;
        }
    }
}

} // namespace

bool PngSampleReader::open(const std::string& path)
{
    if (!decoder_.open(path, error_))
        return false;
    // A palette or low-depth picture must go through convertPngFile before it can be read.
    if (geometry().needsConversion) {
        error_ = "the picture has a palette or fewer than 8 bits per sample";
        return false;
    }
    return true;
}

template <typename Take> std::size_t PngSampleReader::readWith(std::size_t max, Take take)
{
    std::size_t done = 0;
    while (done < max && error_.empty()) {
        // When the current row is used up the next is decoded. A null row means the end, or a
        // failure with error_ set.
        if (rowSample_ == rowSamples_) {
            row_ = decoder_.nextRow(error_);
            if (row_ == nullptr)
                break;
            rowSample_ = 0;
            rowSamples_ = std::size_t{geometry().width} * static_cast<std::size_t>(geometry().carryingChannels);
        }
        const std::size_t n = std::min(max - done, rowSamples_ - rowSample_);
        forEachCarryingSample(geometry(), rowSample_, n, [&](std::size_t k, std::size_t at, std::size_t bytes) {
            // The caller's index keeps counting across rows: `done` plus the position within this
            // call's share of the row.
            take(done + (k - rowSample_), row_ + at, bytes);
        });
        rowSample_ += n;
        done += n;
    }
    // After a failure the samples already taken are not reported: the count is 0.
    return error_.empty() ? done : 0;
}

std::size_t PngSampleReader::read(std::int32_t* out, std::size_t max)
{
    return readWith(max, [out](std::size_t k, const std::uint8_t* sample, std::size_t bytes) {
        // 16-bit samples are assembled big-endian: bytes 0x12 and 0x34 give 0x1234.
        out[k] = bytes == 1 ? sample[0] : (sample[0] << 8) | sample[1];
    });
}

std::size_t PngSampleReader::readLowBytes(std::uint8_t* out, std::size_t max)
{
    return readWith(
        max, [out](std::size_t k, const std::uint8_t* sample, std::size_t bytes) { out[k] = sample[bytes - 1]; });
}

// PngChunkLists is complete only in this file, so it is allocated here, and the destructor is
// defined here where unique_ptr can delete it.
PngRewriter::PngRewriter() : chunks_(std::make_unique<detail::PngChunkLists>()) {}
PngRewriter::~PngRewriter() = default;

bool PngRewriter::open(const std::string& path, std::FILE* out)
{
    if (!decoder_.open(path, error_))
        return false;
    if (geometry().needsConversion) {
        error_ = "the picture has a palette or fewer than 8 bits per sample";
        return false;
    }
    path_ = path;
    out_ = out;
    spng_ihdr ihdr{};
    // The header was already checked by decoder_.open, so it is read again without testing the
    // result.
    spng_get_ihdr(decoder_.context(), &ihdr);
    encoder_ = newEncoder(out, ihdr);
    if (!encoder_)
        return encodeFailed(SPNG_EMEM);
    // The chunks before the image go to the encoder before encoding starts, so they are written
    // ahead of the image data.
    copyChunks(decoder_.context(), encoder_.get(), ChunkSet::All, *chunks_);
    // Progressive encoding takes rows through spng_encode_row; finalizing makes the encoder write
    // the end chunk after the last row.
    const int code =
        spng_encode_image(encoder_.get(), nullptr, 0, SPNG_FMT_RAW, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (code != 0)
        return encodeFailed(code);
    // Room for one row's carrying samples, reused for every row.
    bits_.resize(samplesInNext());
    return true;
}

std::uint64_t PngRewriter::samplesInNext() const
{
    // For example, a picture 640 wide in RGB gives 1920 samples per row.
    return std::uint64_t{geometry().width} * static_cast<std::uint64_t>(geometry().carryingChannels);
}

std::uint8_t* PngRewriter::nextRow()
{
    std::uint8_t* row = decoder_.nextRow(error_);
    // A row runs out only while atEnd() is false, so a silent end means a truncated picture.
    if (row == nullptr && error_.empty())
        error_ = "the picture ends early";
    return row;
}

bool PngRewriter::encodeRow(std::uint8_t* row)
{
    const int code = spng_encode_row(encoder_.get(), row, decoder_.rowBytes());
    // Counted before the check so atEnd() includes this row. spng answers the last row with
    // SPNG_EOI, which is accepted only then.
    ++rowsDone_;
    if (code != 0 && !(code == SPNG_EOI && atEnd()))
        return encodeFailed(code);
    return true;
}

bool PngRewriter::rewriteNext(LowBitSupply& supply)
{
    std::uint8_t* row = nextRow();
    if (row == nullptr)
        return false;
    // The decoded row is changed where it lies and encoded from there.
    const std::size_t given = supply.take(bits_.data(), bits_.size());
    forEachCarryingSample(geometry(), 0, given, [&](std::size_t k, std::size_t at, std::size_t bytes) {
        std::uint8_t& low = row[at + bytes - 1];
        // Clears bit 0 and sets the supplied one: low byte 0xA7 with bit 0 becomes 0xA6.
        low = static_cast<std::uint8_t>((low & ~1u) | (bits_[k] & 1u));
    });
    return encodeRow(row);
}

bool PngRewriter::rewriteNextLowBytes(LowByteEditor& editor)
{
    std::uint8_t* row = nextRow();
    if (row == nullptr)
        return false;
    // The editor sees every low byte of the row, and whatever it leaves in bits_ is written back
    // before encoding.
    const std::size_t count = bits_.size();
    forEachCarryingSample(geometry(), 0, count,
                          [&](std::size_t k, std::size_t at, std::size_t bytes) { bits_[k] = row[at + bytes - 1]; });
    editor.edit(bits_.data(), count);
    forEachCarryingSample(geometry(), 0, count,
                          [&](std::size_t k, std::size_t at, std::size_t bytes) { row[at + bytes - 1] = bits_[k]; });
    return encodeRow(row);
}

bool PngRewriter::finish()
{
    NoLowBits none;
    // Each remaining row goes through rewriteNext with a NoLowBits supply, so the encoder still
    // receives every row.
    while (!atEnd())
        if (!rewriteNext(none))
            return false;
    // The decoder checks the trailing chunks before appendChunksAfterImage copies them from the
    // source.
    return decoder_.finish(error_) && appendChunksAfterImage(path_, out_, error_);
}

bool PngRewriter::encodeFailed(int code)
{
    // Returns false so callers can return its result directly.
    error_ = "the new picture could not be written: " + describe(code);
    return false;
}

bool convertPngForCarrying(const std::string& path, std::FILE* out, std::string& error)
{
    // This first decoder applies the size bounds and supplies the geometry; a second, separate
    // decoder does the conversion.
    detail::PngRowDecoder probe;
    if (!probe.open(path, error))
        return false;
    const PngGeometry g = probe.geometry();
    CFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    Spng decoder = newDecoder(file.get());
    spng_ihdr ihdr{};
    spng_get_ihdr(decoder.get(), &ihdr);
    spng_trns trns{};
    // Transparency in the source turns into an alpha channel in the new picture.
    const bool transparent = spng_get_trns(decoder.get(), &trns) == 0;
    // Only grey stays grey; a palette picture, or any other type, becomes RGB.
    const bool grey = g.colourType == SPNG_COLOR_TYPE_GRAYSCALE;
    int format = 0;
    spng_ihdr target = ihdr;
    target.bit_depth = kBitsOfByte;
    if (grey) {
        format = transparent ? SPNG_FMT_GA8 : SPNG_FMT_G8;
        target.color_type = transparent ? SPNG_COLOR_TYPE_GRAYSCALE_ALPHA : SPNG_COLOR_TYPE_GRAYSCALE;
    } else {
        format = transparent ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
        target.color_type = transparent ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    }
    std::size_t imageBytes = 0;
    int code = spng_decoded_image_size(decoder.get(), format, &imageBytes);
    if (code != 0) {
        error = describe(code);
        return false;
    }
    // A conversion builds the whole new picture before it writes it.
    if (imageBytes > kMaxInterlacedBytes) {
        error = "the picture is too large";
        return false;
    }
    std::vector<std::uint8_t> pixels(imageBytes);
    // SPNG_DECODE_TRNS writes the transparency into the decoded alpha channel.
    code = spng_decode_image(decoder.get(), pixels.data(), pixels.size(), format, transparent ? SPNG_DECODE_TRNS : 0);
    // The encoder is created only when the decode succeeded; otherwise `code` carries the failure
    // on.
    Spng encoder = code == 0 ? newEncoder(out, target) : nullptr;
    PngChunkLists lists;
    // The chunks before the image go to the encoder before those after it are read.
    if (encoder)
        copyChunks(decoder.get(), encoder.get(), ChunkSet::WithoutLayout, lists);
    if (code == 0)
        code = encoder ? spng_decode_chunks(decoder.get()) : SPNG_EMEM;
    if (code != 0) {
        error = describe(code);
        return false;
    }
    // The buffer already has the 8-bit layout of `target`, so it is encoded as it stands, and
    // finalizing writes the end chunk.
    code = spng_encode_image(encoder.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (code != 0) {
        error = "the new picture could not be written: " + describe(code);
        return false;
    }
    return appendChunksAfterImage(path, out, error);
}

bool convertPngFile(const std::string& path, std::string& error)
{
    // The real path is resolved, so the file a link points to is the one replaced.
    std::string target = realPathOf(path);
    StringWiper wipeTarget(target);
    // The original's mode and owner are recorded so the replacement can take them over.
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    ReplacementFile replacement;
    if (!replacement.create(target)) {
        error = std::strerror(errno);
        return false;
    }
    // A duplicate descriptor lets the stdio stream be closed without closing the replacement's own
    // one. The mode w+b lets appendChunksAfterImage read the end back.
    const int fd = ::dup(replacement.file().fd());
    CFile out(fd < 0 ? nullptr : ::fdopen(fd, "w+b"));
    if (!out) {
        // fdopen failed, so the duplicate is closed here since no stream owns it.
        if (fd >= 0)
            ::close(fd);
        error = std::strerror(errno);
        return false;
    }
    if (!convertPngForCarrying(target, out.get(), error))
        return false;
    replacement.setMode(st.st_mode);
    replacement.setOwner(st.st_uid, st.st_gid);
    // Closing flushes the stream before commit, and release stops CFile from closing it a second
    // time.
    if (std::fclose(out.release()) != 0 || !replacement.commit()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace velmoran
