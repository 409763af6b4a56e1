/*
 * Builds the damaged or unusual carriers that the hardening tests feed to the tool. The builders
 * cover text carriers whose frame bits are trailing tabs and spaces, and 8-bit sample carriers
 * that keep one bit in each byte's lowest bit. They also cover zlib streams padded to an exact
 * length with empty stored blocks, and palette pictures whose header fields are set freely before
 * buildBmp assembles them.
 */
#include "HostileFiles.h"

#include "BmpFixtures.h"

#include <zlib.h>

namespace velmoran::test {
namespace {

constexpr std::size_t kZlibHeader = 2;
constexpr std::size_t kStoredBlockHeader = 5;
constexpr std::size_t kAdlerTrailer = 4;

void putLe16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A deflate stored block takes 5 header bytes: the first holds BFINAL in bit 0 with type 00, then
// LEN and NLEN follow, both little-endian.
void storedBlock(Bytes& out, bool last, const Bytes& data)
{
    out.push_back(last ? 1 : 0);
    putLe16(out, static_cast<std::uint32_t>(data.size()));
    // NLEN is the one's complement of LEN in 16 bits; for 4 data bytes it is 0xFFFB.
    putLe16(out, static_cast<std::uint32_t>(~data.size() & 0xFFFF));
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

std::string textCarrier(const Bytes& frame, std::size_t extraLines)
{
    std::string text;
    for (std::size_t k = 0; k < frame.size(); ++k) {
        text += "Line " + std::to_string(k) + " of the letter";
        for (int bit = 0; bit < 8; ++bit)
            text += (frame[k] >> bit) & 1 ? '\t' : ' ';
        text += "\r\n";
    }
    for (std::size_t k = 0; k < extraLines; ++k)
        text += "More text, line " + std::to_string(k) + "\r\n";
    return text;
}

Bytes sampleCarrier(const Bytes& frame, std::size_t header, std::size_t filler)
{
    Bytes out(header, 0x00);
    for (const std::uint8_t b : frame)
        for (int bit = 0; bit < 8; ++bit)
            out.push_back(static_cast<std::uint8_t>(0x02 | ((b >> bit) & 1)));
    out.insert(out.end(), filler, 0x00);
    return out;
}

Bytes paddedZlibStream(const Bytes& data, std::size_t length)
{
    const std::size_t fixed = kZlibHeader + kStoredBlockHeader + data.size() + kAdlerTrailer;
    // A valid zlib header: deflate with a 32K window and no dictionary, and 0x7801 divides by 31.
    Bytes out{0x78, 0x01};
    // Each empty block adds 5 bytes. For "abcd" and length 10500, fixed is 15, which gives 2097
    // empty blocks and exactly 10500 bytes.
    for (std::size_t n = (length - fixed) / kStoredBlockHeader; n > 0; --n)
        storedBlock(out, false, {});
    storedBlock(out, true, data);
    // The Adler-32 of the uncompressed data; a first call with a null buffer gives the starting
    // value.
    const auto adler = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift)); // big-endian, as zlib stores it
    return out;
}

Bytes lyingBmp(const LyingBmp& spec)
{
    BmpSpec bmp;
    bmp.width = spec.width;
    bmp.height = spec.height;
    bmp.bits = spec.bits;
    bmp.colorsUsed = spec.colorsUsed;
    bmp.imageSize = spec.imageSize;
    for (std::size_t i = 0; i < spec.tableEntries; ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        bmp.palette.push_back({grey, grey, grey});
    }
    for (std::size_t i = 0; i < spec.pixelBytes; ++i)
        bmp.pixels.push_back(static_cast<std::uint8_t>(i * 7));
    return buildBmp(bmp);
}

} // namespace velmoran::test
