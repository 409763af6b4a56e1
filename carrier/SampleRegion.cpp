#include "SampleRegion.h"

#include "ByteOrder.h"
#include "File.h"

#include <array>
#include <cstring>
#include <vector>

namespace velmoran {
namespace {

// Headers are read from the first bytes of the file; a wave file's chunks are walked
// through reads of their 8-byte heads.
constexpr std::size_t kHeadBytes = 64;

// A voice file's block length takes three bytes.
std::uint32_t readLe24(const std::uint8_t* p)
{
    return readLe16(p) | (static_cast<std::uint32_t>(p[2]) << 16);
}

bool readAt(File& file, std::int64_t offset, std::uint8_t* out, std::size_t count)
{
    return file.seek(offset) && file.read(out, count) == static_cast<std::int64_t>(count);
}

bool fits(const SampleLayout& layout, std::int64_t fileSize)
{
    if (layout.runs == 0 || layout.groupsPerRun == 0)
        return false;
    const std::int64_t last = layout.start + static_cast<std::int64_t>(layout.runs - 1) * layout.runStride +
                              static_cast<std::int64_t>(layout.groupsPerRun * layout.groupBytes);
    return layout.start >= 0 && last <= fileSize;
}

std::optional<SampleLayout> bitmapLayout(File& file, std::int64_t size)
{
    std::array<std::uint8_t, kHeadBytes> h{};
    if (!readAt(file, 0, h.data(), 54) || h[0] != 'B' || h[1] != 'M')
        return std::nullopt;
    const std::uint32_t dataOffset = readLe32(&h[10]);
    const auto width = static_cast<std::int32_t>(readLe32(&h[18]));
    const auto height = static_cast<std::int32_t>(readLe32(&h[22]));
    const std::uint32_t bits = readLe16(&h[28]);
    const std::uint32_t compression = readLe32(&h[30]);
    // Uncompressed only; 32-bit pictures may also state their channel masks (3).
    if ((bits != 24 && bits != 32) || width <= 0 || height == 0 || (compression != 0 && !(bits == 32 && compression == 3)))
        return std::nullopt;
    SampleLayout layout;
    layout.start = dataOffset;
    layout.groupBytes = bits / 8;
    layout.unitsPerGroup = 3;
    layout.groupsPerRun = static_cast<std::uint64_t>(width);
    layout.runStride = ((static_cast<std::int64_t>(width) * bits + 31) / 32) * 4;
    layout.runs = height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                             : static_cast<std::uint64_t>(height);
    if (!fits(layout, size))
        return std::nullopt;
    return layout;
}

std::optional<SampleLayout> audioLayout(std::int64_t start, std::int64_t length, unsigned bits, std::int64_t size)
{
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    SampleLayout layout;
    layout.start = start;
    layout.groupBytes = bits / 8;
    layout.unitsPerGroup = 1; // the low byte: little-endian samples start with it
    layout.runs = 1;
    if (length > size - start)
        length = size - start;
    if (length <= 0)
        return std::nullopt;
    layout.groupsPerRun = static_cast<std::uint64_t>(length) / layout.groupBytes;
    layout.runStride = length;
    if (!fits(layout, size))
        return std::nullopt;
    return layout;
}

std::optional<SampleLayout> waveLayout(File& file, std::int64_t size)
{
    std::uint8_t h[12];
    if (!readAt(file, 0, h, 12) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
        return std::nullopt;
    unsigned bits = 0;
    bool pcm = false;
    std::int64_t at = 12;
    while (at + 8 <= size) {
        std::uint8_t chunk[8];
        if (!readAt(file, at, chunk, 8))
            return std::nullopt;
        const std::int64_t length = readLe32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[16];
            if (length < 16 || !readAt(file, at + 8, fmt, 16))
                return std::nullopt;
            const unsigned tag = readLe16(fmt);
            pcm = tag == 1 || tag == 0xFFFE;
            bits = readLe16(fmt + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!pcm)
                return std::nullopt;
            return audioLayout(at + 8, length, bits, size);
        }
        at += 8 + length + (length & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

std::optional<SampleLayout> voiceLayout(File& file, std::int64_t size)
{
    static constexpr char kMagic[] = "Creative Voice File\x1A";
    std::uint8_t h[26];
    if (!readAt(file, 0, h, 26) || std::memcmp(h, kMagic, 20) != 0)
        return std::nullopt;
    std::int64_t at = readLe16(h + 20);
    while (at + 4 <= size) {
        std::uint8_t block[16];
        if (!readAt(file, at, block, 4) || block[0] == 0)
            return std::nullopt;
        const std::int64_t length = readLe24(block + 1);
        if (block[0] == 1) { // rate, codec, 8-bit samples
            if (length < 2 || !readAt(file, at + 4, block + 4, 2) || block[5] != 0)
                return std::nullopt;
            return audioLayout(at + 6, length - 2, 8, size);
        }
        if (block[0] == 9) { // rate (4), bits, channels, codec (2), reserved (4), samples
            if (length < 12 || !readAt(file, at + 4, block + 4, 12))
                return std::nullopt;
            const unsigned codec = readLe16(block + 10);
            if (codec != 0 && codec != 4)
                return std::nullopt;
            return audioLayout(at + 16, length - 12, block[8], size);
        }
        at += 4 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<SampleLayout> findSampleLayout(const std::string& path, CarrierKind kind)
{
    File file = File::openForReading(path);
    if (!file.isOpen())
        return std::nullopt;
    const std::int64_t size = file.size();
    if (size < 0)
        return std::nullopt;
    switch (kind) {
    case CarrierKind::Bitmap:
        return bitmapLayout(file, size);
    case CarrierKind::Wav:
        return waveLayout(file, size);
    case CarrierKind::Voc:
        return voiceLayout(file, size);
    default:
        return std::nullopt;
    }
}

} // namespace velmoran
