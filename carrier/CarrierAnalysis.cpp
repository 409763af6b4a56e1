#include "CarrierAnalysis.h"

#include "Ascii.h"
#include "ByteOrder.h"
#include "File.h"
#include "FlacCarrier.h"
#include "PngCarrier.h"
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

// A 16-bit field whose high byte is set describes a width no carrier has.
unsigned fieldValue(const std::array<std::uint8_t, kIdentifyBytes>& head, std::size_t offset)
{
    return readLe16(head.data() + offset);
}

CarrierVerdict analyzeBitmap(const std::array<std::uint8_t, kIdentifyBytes>& head, CarrierDescriptor& d)
{
    d.kind = CarrierKind::Bitmap;
    d.bitsPerSample = head[kBitmapBitsOffset];
    if (head[kBitmapMagicOffset] != kBitmapMagic)
        return CarrierVerdict::BadBitmap;
    if (head[kBitmapCompressionOffset] != 0)
        return CarrierVerdict::CompressedBitmap;
    const unsigned bits = fieldValue(head, kBitmapBitsOffset);
    if (bits < kBitmapMinBits)
        return CarrierVerdict::BitmapTooFewBits;
    // A 4-bit picture is kept as it is only on the unhide side, where its samples are read
    // but can hold no frame; every other width the embedding cannot use is refused.
    if (bits != 4 && !isSampleWidth(static_cast<int>(bits)))
        return CarrierVerdict::BadBitmap;
    d.headerSize = bitmapHeaderSize(bits);
    if (bits == 4)
        return CarrierVerdict::Bitmap4Bit;
    if (bits == 8)
        return CarrierVerdict::Bitmap8Bit;
    return CarrierVerdict::Accepted;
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

CarrierVerdict analyzeCarrierFile(const std::string& path, CarrierDescriptor& d)
{
    std::array<std::uint8_t, kIdentifyBytes> head{};
    {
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
    }

    if (isTextFile(path)) {
        d.kind = CarrierKind::Text;
        d.bitsPerSample = 0;
        d.headerSize = 0;
        const TextLineScan scan = scanTextLines(path);
        d.size = scan.lineCount;
        d.longestLine = scan.longestLine;
        return CarrierVerdict::Accepted;
    }
    if (containsIgnoringAsciiCase(path, ".voc")) {
        d.kind = CarrierKind::Voc;
        d.headerSize = kVocHeaderSize;
        d.bitsPerSample = kVocBits;
        return head[kVocMagicOffset] == kVocMagic ? CarrierVerdict::Accepted : CarrierVerdict::BadVoc;
    }
    if (containsIgnoringAsciiCase(path, ".wav")) {
        d.kind = CarrierKind::Wav;
        d.headerSize = kWavHeaderSize;
        d.bitsPerSample = head[kWavBitsOffset];
        const bool usable = head[kWavMagicOffset] == kWavMagic && isSampleWidth(static_cast<int>(fieldValue(head, kWavBitsOffset)));
        return usable ? CarrierVerdict::Accepted : CarrierVerdict::BadWav;
    }
    if (containsIgnoringAsciiCase(path, ".bmp") || containsIgnoringAsciiCase(path, ".dib"))
        return analyzeBitmap(head, d);
    // Named like a PNG or FLAC file, but without its signature (those were taken above).
    if (containsIgnoringAsciiCase(path, ".png")) {
        d.kind = CarrierKind::Png;
        d.problem = "no PNG signature";
        return CarrierVerdict::BadPng;
    }
    if (containsIgnoringAsciiCase(path, ".flac")) {
        d.kind = CarrierKind::Flac;
        d.problem = "no FLAC stream marker";
        return CarrierVerdict::BadFlac;
    }
    return CarrierVerdict::NotRecognized;
}

} // namespace velmoran
