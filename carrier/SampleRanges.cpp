#include "SampleRanges.h"

#include "ByteOrder.h"
#include "DibFormat.h"
#include "File.h"
#include "SampleWidths.h"

#include <array>
#include <cstring>

namespace velmoran {
namespace {

// Reads exactly `n` bytes at `offset`: 1 when they were there, 0 when the file ends first,
// -1 when it could not be read.
int readExactly(File& file, std::int64_t offset, std::uint8_t* out, std::size_t n)
{
    if (!file.seek(offset))
        return -1;
    const std::int64_t got = file.read(out, n);
    if (got < 0)
        return -1;
    return static_cast<std::size_t>(got) == n ? 1 : 0;
}

SampleRanges outcome(SampleSearch result)
{
    SampleRanges ranges;
    ranges.result = result;
    return ranges;
}

// Bitmap: the info header follows the 14-byte file header; its first field is its size.
constexpr std::size_t kBitmapHeadBytes = dib::kFileHeaderSize + dib::kInfoHeaderSize;
constexpr std::uint32_t kBitfields = 3; // pixels stored plainly, with colour masks beside them

// Wave: "RIFF", its size, "WAVE", then chunks of a 4-byte tag, a 4-byte size and a payload
// padded to an even length.
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFmtBitsField = 14; // bits per sample, in the "fmt " payload
constexpr std::size_t kFmtMinBytes = 16;
constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE; // PCM in practice; its sub-format is not read

// Voice: a header whose size field sits at offset 20, then blocks of a type byte and a
// 3-byte payload length. Type 0 ends the file.
constexpr std::string_view kVocSignature{"Creative Voice File\x1a", 20};
constexpr std::size_t kVocHeaderSizeField = 20;
constexpr std::size_t kVocBlockHeaderBytes = 4;
enum VocBlock : std::uint8_t {
    kVocTerminator = 0,
    kVocSoundData = 1,     // rate code, codec, samples
    kVocSoundContinue = 2, // samples in the format of the block before
    kVocNewSoundData = 9,  // rate (4), bits, channels, codec (2), reserved (4), samples
};
constexpr std::int64_t kVocSoundDataPrefix = 2;
constexpr std::int64_t kVocNewSoundDataPrefix = 12;
constexpr std::uint8_t kVocCodecPcm8 = 0;
constexpr std::uint16_t kVocCodecPcm16 = 4;

} // namespace

SampleRanges bitmapSampleRanges(File& file, std::int64_t fileSize)
{
    std::array<std::uint8_t, kBitmapHeadBytes> head{};
    const int got = readExactly(file, 0, head.data(), dib::kFileHeaderSize + dib::kCoreHeaderSize);
    if (got <= 0)
        return outcome(got < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
    const std::uint8_t* info = head.data() + dib::kFileHeaderSize;
    const std::uint32_t infoSize = readLe32(info + dib::kHeaderSizeField);
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bits = 0;
    std::uint32_t compression = 0; // the core header knows none
    if (infoSize == dib::kCoreHeaderSize) {
        width = readLe16(info + dib::kCoreWidthField);
        height = readLe16(info + dib::kCoreHeightField);
        bits = readLe16(info + dib::kCoreBitCountField);
    } else if (infoSize >= dib::kInfoHeaderSize) {
        const int more = readExactly(file, 0, head.data(), head.size());
        if (more <= 0)
            return outcome(more < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
        width = static_cast<std::int32_t>(readLe32(info + dib::kWidthField));
        height = static_cast<std::int32_t>(readLe32(info + dib::kHeightField));
        bits = readLe16(info + dib::kBitCountField);
        compression = readLe32(info + dib::kCompressionField);
    } else {
        return outcome(SampleSearch::NotFound);
    }
    // A negative height marks rows stored top down; the rows take the same room.
    if (height < 0)
        height = -height;
    const std::int64_t pixels = readLe32(head.data() + dib::kPixelOffsetField);
    const std::int64_t firstPixel = static_cast<std::int64_t>(dib::kFileHeaderSize) + infoSize;
    if (width <= 0 || height == 0 || bits == 0 || bits > 32 || pixels < firstPixel)
        return outcome(SampleSearch::NotFound);
    const std::int64_t rows = static_cast<std::int64_t>(dib::rowStride(static_cast<std::uint64_t>(width), bits));
    // Both factors are below 2^32, so the product cannot overflow; it must fit the file.
    if (rows * height > fileSize - pixels)
        return outcome(SampleSearch::NotFound);
    SampleRanges ranges;
    ranges.result = SampleSearch::Found;
    ranges.layout = singleSpan(static_cast<std::uint8_t>(bits), pixels, pixels + rows * height);
    ranges.rowPixels = width;
    ranges.integerSamples = compression == 0 || compression == kBitfields;
    return ranges;
}

SampleRanges waveSampleRanges(File& file, std::int64_t fileSize)
{
    std::array<std::uint8_t, kRiffHeaderBytes> riff{};
    const int got = readExactly(file, 0, riff.data(), riff.size());
    if (got <= 0)
        return outcome(got < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return outcome(SampleSearch::NotFound);

    unsigned bits = 0;
    bool integer = false;
    bool haveFormat = false;
    SampleSpan data{};
    bool haveData = false;
    // One chunk header at a time: the walk needs no memory however many chunks there are.
    std::int64_t offset = kRiffHeaderBytes;
    while ((!haveFormat || !haveData) && offset + static_cast<std::int64_t>(kChunkHeaderBytes) <= fileSize) {
        std::array<std::uint8_t, kChunkHeaderBytes> chunk{};
        const int read = readExactly(file, offset, chunk.data(), chunk.size());
        if (read < 0)
            return outcome(SampleSearch::ReadFailed);
        const std::int64_t payload = offset + static_cast<std::int64_t>(kChunkHeaderBytes);
        const std::int64_t size = readLe32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && size >= static_cast<std::int64_t>(kFmtMinBytes)) {
            std::array<std::uint8_t, kFmtMinBytes> format{};
            const int fmt = readExactly(file, payload, format.data(), format.size());
            if (fmt <= 0)
                return outcome(fmt < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
            bits = readLe16(format.data() + kFmtBitsField);
            const std::uint16_t tag = readLe16(format.data());
            integer = tag == kWaveFormatPcm || tag == kWaveFormatExtensible;
            haveFormat = true;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            // A size that runs past the end of the file cannot be trusted to mark the samples.
            if (size > fileSize - payload)
                return outcome(SampleSearch::NotFound);
            data = {payload, payload + size};
            haveData = true;
        }
        offset = payload + size + (size & 1);
    }
    if (!haveData)
        return outcome(SampleSearch::NotFound);
    if (!haveFormat || !isSampleWidth(static_cast<int>(bits)))
        return outcome(SampleSearch::NoWidth);
    SampleRanges ranges;
    ranges.result = SampleSearch::Found;
    ranges.layout = singleSpan(static_cast<std::uint8_t>(bits), data.begin, data.end);
    ranges.integerSamples = integer;
    return ranges;
}

SampleRanges voiceSampleRanges(File& file, std::int64_t fileSize)
{
    std::array<std::uint8_t, kVocSignature.size() + 2> head{};
    const int got = readExactly(file, 0, head.data(), head.size());
    if (got <= 0)
        return outcome(got < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
    if (std::memcmp(head.data(), kVocSignature.data(), kVocSignature.size()) != 0)
        return outcome(SampleSearch::NotFound);

    SampleRanges ranges;
    unsigned bits = 0;        // the width of the first PCM sound block; later blocks must match
    bool lastCarries = false; // whether the last sound block's samples carry, for its continuations
    std::int64_t offset = readLe16(head.data() + kVocHeaderSizeField);
    while (offset < fileSize) {
        std::array<std::uint8_t, kVocBlockHeaderBytes + kVocNewSoundDataPrefix> block{};
        const int read = readExactly(file, offset, block.data(), 1);
        if (read < 0)
            return outcome(SampleSearch::ReadFailed);
        if (block[0] == kVocTerminator)
            break;
        const int sized = readExactly(file, offset, block.data(), kVocBlockHeaderBytes);
        if (sized <= 0)
            return outcome(sized < 0 ? SampleSearch::ReadFailed : SampleSearch::NotFound);
        const std::int64_t payload = offset + static_cast<std::int64_t>(kVocBlockHeaderBytes);
        const std::int64_t size = block[1] | (block[2] << 8) | (static_cast<std::int64_t>(block[3]) << 16);
        if (size > fileSize - payload)
            return outcome(SampleSearch::NotFound);

        std::int64_t prefix = -1; // where the samples start in the payload; -1: none that carry
        unsigned blockBits = 0;
        if (block[0] == kVocSoundData && size >= kVocSoundDataPrefix) {
            const int fields = readExactly(file, payload, block.data() + kVocBlockHeaderBytes, kVocSoundDataPrefix);
            if (fields < 0)
                return outcome(SampleSearch::ReadFailed);
            if (block[kVocBlockHeaderBytes + 1] == kVocCodecPcm8) {
                prefix = kVocSoundDataPrefix;
                blockBits = 8;
            }
            lastCarries = false;
        } else if (block[0] == kVocNewSoundData && size >= kVocNewSoundDataPrefix) {
            const int fields = readExactly(file, payload, block.data() + kVocBlockHeaderBytes, kVocNewSoundDataPrefix);
            if (fields < 0)
                return outcome(SampleSearch::ReadFailed);
            const std::uint8_t* f = block.data() + kVocBlockHeaderBytes;
            const unsigned width = f[4];
            const std::uint16_t codec = readLe16(f + 6);
            if ((codec == kVocCodecPcm8 && width == 8) || (codec == kVocCodecPcm16 && width == 16)) {
                prefix = kVocNewSoundDataPrefix;
                blockBits = width;
            }
            lastCarries = false;
        } else if (block[0] == kVocSoundContinue && lastCarries) {
            prefix = 0;
            blockBits = bits;
        }

        if (prefix >= 0 && (bits == 0 || blockBits == bits)) {
            bits = blockBits;
            lastCarries = true;
            // Whole samples only, so that the next run starts on a sample too.
            const std::int64_t sampleBytes = bits / 8;
            const std::int64_t length = (size - prefix) / sampleBytes * sampleBytes;
            if (length > 0 && !ranges.layout.add({payload + prefix, payload + prefix + length}))
                break;
        }
        offset = payload + size;
    }
    if (bits == 0)
        return outcome(SampleSearch::NotFound);
    ranges.result = SampleSearch::Found;
    ranges.layout.bits = static_cast<std::uint8_t>(bits);
    ranges.integerSamples = true; // only PCM blocks were kept
    return ranges;
}

void startNoEarlierThan(SampleLayout& layout, std::int64_t from, std::int64_t sampleBytes)
{
    std::size_t first = 0;
    while (first < layout.count && layout.spans[first].end <= from)
        ++first;
    SampleLayout kept;
    kept.bits = layout.bits;
    for (std::size_t k = first; k < layout.count; ++k) {
        SampleSpan span = layout.spans[k];
        if (span.begin < from) {
            std::int64_t start = from;
            if (sampleBytes > 1)
                start += (sampleBytes - (from - span.begin) % sampleBytes) % sampleBytes;
            span.begin = start;
        }
        if (span.end > span.begin)
            kept.add(span);
    }
    layout = kept;
}

} // namespace velmoran
