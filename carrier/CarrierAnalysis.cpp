#include "CarrierAnalysis.h"

#include "Ascii.h"
#include "ByteOrder.h"
#include "DibFormat.h"
#include "File.h"
#include "FlacCarrier.h"
#include "PngCarrier.h"
#include "SampleRanges.h"
#include "SampleWidths.h"
#include "TextCarrier.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmoran {
namespace {

// Identification looks at this many bytes; a shorter file is an unsupported carrier.
constexpr std::size_t kIdentifyBytes = 100;

constexpr std::int64_t kVocHeaderSize = 48;
constexpr std::uint8_t kVocBits = 8;
constexpr std::size_t kVocMagicOffset = 0;
constexpr std::uint8_t kVocMagic = 'C';

constexpr std::int64_t kWavHeaderSize = 64;
constexpr std::size_t kWavMagicOffset = 8;
constexpr std::uint8_t kWavMagic = 'W';
constexpr std::size_t kWavBitsOffset = 34; // the bits-per-sample field of a canonical wave header

constexpr std::size_t kBitmapMagicOffset = 0;
constexpr std::uint8_t kBitmapMagic = 'B';
constexpr std::size_t kBitmapBitsOffset = 28;        // the info header's bit-count field
constexpr std::size_t kBitmapCompressionOffset = 30; // low byte of the compression field
constexpr std::size_t kBitmapInfoSizeOffset = 14;    // low byte of the info header's size
constexpr std::size_t kCoreBitsOffset = 24;          // the bit-count field of a 12-byte core header
constexpr std::uint8_t kBitfields = 3;               // 16 or 32 bits stored plainly, beside colour masks
constexpr unsigned kBitmapMinBits = 4;
// A bitmap's samples start behind 64 header bytes and 4 bytes per possible palette entry
// (2^(bits mod 32) of them), 64 alone for 24 bits. Both directions use these offsets.
constexpr std::int64_t kBitmapBaseHeader = 64;
constexpr std::int64_t kBitmapEntryBytes = 4;

std::int64_t bitmapHeaderSize(unsigned bits)
{
    if (bits == 24)
        return kBitmapBaseHeader;
    return kBitmapBaseHeader + kBitmapEntryBytes * (std::int64_t{1} << (bits % 32));
}

// The extension of the file's own name, after its last dot; empty without one.
std::string_view finalExtension(std::string_view path)
{
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    return name.substr(dot + 1);
}

CarrierKind kindByExtension(std::string_view path)
{
    const std::string_view ext = finalExtension(path);
    if (equalsIgnoringAsciiCase(ext, "voc"))
        return CarrierKind::Voc;
    if (equalsIgnoringAsciiCase(ext, "wav"))
        return CarrierKind::Wav;
    if (equalsIgnoringAsciiCase(ext, "bmp") || equalsIgnoringAsciiCase(ext, "dib"))
        return CarrierKind::Bitmap;
    if (equalsIgnoringAsciiCase(ext, "png"))
        return CarrierKind::Png;
    if (equalsIgnoringAsciiCase(ext, "flac"))
        return CarrierKind::Flac;
    return CarrierKind::None;
}

constexpr std::string_view kVocSignature{"Creative Voice File\x1a", 20};

// A kind told by the file's first bytes alone, whatever its name.
CarrierKind kindBySignature(const std::array<std::uint8_t, kIdentifyBytes>& head)
{
    const auto starts = [&](std::size_t offset, std::string_view tag) {
        return std::equal(tag.begin(), tag.end(), head.begin() + static_cast<std::ptrdiff_t>(offset),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    if (starts(0, kVocSignature))
        return CarrierKind::Voc;
    if (starts(0, "RIFF") && starts(8, "WAVE"))
        return CarrierKind::Wav;
    if (starts(0, "BM"))
        return CarrierKind::Bitmap;
    return CarrierKind::None;
}

// A 16-bit field whose high byte is set describes a width no carrier has.
unsigned fieldValue(const std::array<std::uint8_t, kIdentifyBytes>& head, std::size_t offset)
{
    return readLe16(head.data() + offset);
}

// Where hiding goes: the file's own sample runs, from the kind's fixed offset on where they
// start earlier, so that carriers hidden into by earlier programs are read back where they were.
CarrierVerdict placeSamples(const SampleRanges& found, CarrierDescriptor& d, std::int64_t sampleBytes,
                            CarrierVerdict whenFound)
{
    if (found.result == SampleSearch::ReadFailed)
        return CarrierVerdict::OpenFailed;
    if (found.result != SampleSearch::Found)
        return CarrierVerdict::SamplesNotFound;
    d.samples = found.layout;
    startNoEarlierThan(d.samples, d.headerSize, sampleBytes);
    return whenFound;
}

CarrierVerdict analyzeBitmap(const std::array<std::uint8_t, kIdentifyBytes>& head, File& file,
                             CarrierDescriptor& d)
{
    d.kind = CarrierKind::Bitmap;
    d.bitsPerSample = head[kBitmapBitsOffset];
    if (head[kBitmapMagicOffset] != kBitmapMagic)
        return CarrierVerdict::BadBitmap;
    // The older 12-byte core header keeps its bit count elsewhere and knows no compression.
    const bool core = head[kBitmapInfoSizeOffset] == dib::kCoreHeaderSize;
    const unsigned bits = fieldValue(head, core ? kCoreBitsOffset : kBitmapBitsOffset);
    d.bitsPerSample = static_cast<std::uint8_t>(bits);
    if (!core && head[kBitmapCompressionOffset] != 0 &&
        !(head[kBitmapCompressionOffset] == kBitfields && (bits == 16 || bits == 32)))
        return CarrierVerdict::CompressedBitmap;
    if (bits < kBitmapMinBits)
        return CarrierVerdict::BitmapTooFewBits;
    // A 4-bit picture is kept as it is only on the unhide side, where its samples are read
    // but can hold no frame; every other width the embedding cannot use is refused.
    if (bits != 4 && !isSampleWidth(static_cast<int>(bits)))
        return CarrierVerdict::BadBitmap;
    d.headerSize = bitmapHeaderSize(bits);
    const CarrierVerdict verdict = bits == 4   ? CarrierVerdict::Bitmap4Bit
                                   : bits == 8 ? CarrierVerdict::Bitmap8Bit
                                               : CarrierVerdict::Accepted;
    // Every byte of a pixel row is a colour value of its own: no sample boundary to keep.
    return placeSamples(bitmapSampleRanges(file, d.size), d, 1, verdict);
}

CarrierVerdict analyzePng(const std::string& path, CarrierDescriptor& d)
{
    d.kind = CarrierKind::Png;
    d.headerSize = 0;
    PngGeometry g;
    if (!readPngGeometry(path, g, d.problem))
        return CarrierVerdict::BadPng;
    d.bitsPerSample = g.bitDepth;
    if (g.needsConversion) {
        d.size = 0;
        return CarrierVerdict::PngNeedsConversion;
    }
    d.size = static_cast<std::int64_t>(g.carryingSamples());
    return CarrierVerdict::Accepted;
}

CarrierVerdict analyzeFlac(const std::string& path, CarrierDescriptor& d)
{
    d.kind = CarrierKind::Flac;
    d.headerSize = 0;
    FlacGeometry g;
    if (!readFlacGeometry(path, g, d.problem))
        return CarrierVerdict::BadFlac;
    d.bitsPerSample = static_cast<std::uint8_t>(g.bitsPerSample);
    if (!isFlacCarryingWidth(g.bitsPerSample)) {
        d.problem = std::to_string(g.bitsPerSample) + " bits per sample; 8, 16 and 24 can carry";
        return CarrierVerdict::BadFlac;
    }
    if (g.totalFrames == 0) {
        d.problem = "the stream does not say how long it is";
        return CarrierVerdict::BadFlac;
    }
    d.size = static_cast<std::int64_t>(g.carryingSamples());
    return CarrierVerdict::Accepted;
}

} // namespace

std::int64_t convertedPictureCapacity(std::int64_t width, std::int64_t height)
{
    constexpr unsigned kConvertedBits = 24;
    if (width <= 0)
        return 0;
    const std::int64_t rows = static_cast<std::int64_t>(dib::rowStride(static_cast<std::uint64_t>(width), kConvertedBits));
    const std::int64_t end = static_cast<std::int64_t>(dib::kFileHeaderSize + dib::kInfoHeaderSize) +
                             rows * (height < 0 ? -height : height);
    const std::int64_t room = end - bitmapHeaderSize(kConvertedBits);
    return room > 0 ? room / kConvertedBits : 0;
}

CarrierVerdict analyzeCarrierFile(const std::string& path, CarrierDescriptor& d)
{
    std::array<std::uint8_t, kIdentifyBytes> head{};
    File file = File::openForReading(path);
    if (!file.isOpen())
        return CarrierVerdict::OpenFailed;
    d.size = file.size();
    if (d.size < 0)
        return CarrierVerdict::OpenFailed;
    const std::int64_t got = file.read(head.data(), head.size());
    if (got < 0)
        return CarrierVerdict::OpenFailed;
    const auto length = static_cast<std::size_t>(got);
    if (hasPngSignature(head.data(), length))
        return analyzePng(path, d);
    if (hasFlacMarker(head.data(), length))
        return analyzeFlac(path, d);
    if (got < static_cast<std::int64_t>(head.size()))
        return CarrierVerdict::NotRecognized;

    if (isTextFile(path)) {
        d.kind = CarrierKind::Text;
        d.bitsPerSample = 0;
        d.headerSize = 0;
        const TextLineScan scan = scanTextLines(path);
        d.size = scan.lineCount;
        d.longestLine = scan.longestLine;
        d.textLinesEndAt = scan.endsAtLine;
        return CarrierVerdict::Accepted;
    }
    // The content decides where it is plain; a name only where the content does not tell.
    const CarrierKind bySignature = kindBySignature(head);
    const CarrierKind kind = bySignature != CarrierKind::None ? bySignature : kindByExtension(path);
    if (kind == CarrierKind::Voc) {
        d.kind = CarrierKind::Voc;
        d.headerSize = kVocHeaderSize;
        d.bitsPerSample = kVocBits;
        if (head[kVocMagicOffset] != kVocMagic)
            return CarrierVerdict::BadVoc;
        const SampleRanges found = voiceSampleRanges(file, d.size);
        return placeSamples(found, d, found.layout.bits / 8, CarrierVerdict::Accepted);
    }
    if (kind == CarrierKind::Wav) {
        d.kind = CarrierKind::Wav;
        d.headerSize = kWavHeaderSize;
        d.bitsPerSample = head[kWavBitsOffset];
        if (head[kWavMagicOffset] != kWavMagic)
            return CarrierVerdict::BadWav;
        const SampleRanges found = waveSampleRanges(file, d.size);
        if (found.result == SampleSearch::NoWidth)
            return CarrierVerdict::BadWav;
        // Byte 34 is the width only where the format chunk comes first, as it mostly does.
        if (found.result == SampleSearch::Found)
            d.bitsPerSample = found.layout.bits;
        return placeSamples(found, d, found.layout.bits / 8, CarrierVerdict::Accepted);
    }
    if (kind == CarrierKind::Bitmap)
        return analyzeBitmap(head, file, d);
    // Named like a PNG or FLAC file, but without its signature (those were taken above).
    if (kind == CarrierKind::Png) {
        d.kind = CarrierKind::Png;
        d.problem = "no PNG signature";
        return CarrierVerdict::BadPng;
    }
    if (kind == CarrierKind::Flac) {
        d.kind = CarrierKind::Flac;
        d.problem = "no FLAC stream marker";
        return CarrierVerdict::BadFlac;
    }
    return CarrierVerdict::NotRecognized;
}

} // namespace velmoran
