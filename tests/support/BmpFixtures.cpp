/*
 * Writes BMP fixture bytes field by field from a BmpSpec, and decodes 4- and 8-bit palette
 * pictures without using the code under test. buildBmp writes the optional file header, then the
 * 12-byte core header or a longer info header, the colour table, and finally either the packed
 * palette rows or the raw pixel bytes. le16 and le32 read little-endian values through at(), so
 * reading beyond the data throws std::out_of_range rather than reading past the end.
 */
#include "BmpFixtures.h"

#include <stdexcept>

namespace velmoran::test {
namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::size_t strideOf(std::int64_t width, unsigned bits)
{
    // Rows are rounded up to whole 32-bit words: 5 pixels at 4 bits make 20 bits and 4 bytes,
    // while 5 pixels at 24 bits make 120 bits and 16 bytes.
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

} // namespace

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

std::vector<std::uint8_t> buildBmp(const BmpSpec& s)
{
    const bool core = s.infoSize == 12;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t stride = strideOf(s.width, s.bits);
    // The header size includes the colour table, so the pixel offset written below points just
    // past the palette.
    const std::size_t headers = (s.fileHeader ? 14 : 0) + s.infoSize + s.palette.size() * entry;
    const std::size_t pixelBytes = s.rows.empty() ? s.pixels.size() : stride * s.rows.size();

    std::vector<std::uint8_t> b;
    if (s.fileHeader) {
        b.push_back('B');
        b.push_back('M');
        put32(b, static_cast<std::uint32_t>(headers + pixelBytes));
        put32(b, 0);
        put32(b, static_cast<std::uint32_t>(headers));
    }
    put32(b, s.infoSize);
    if (core) {
        put16(b, static_cast<std::uint32_t>(s.width));
        put16(b, static_cast<std::uint32_t>(s.height));
        put16(b, 1);
        put16(b, s.bits);
    } else {
        put32(b, static_cast<std::uint32_t>(s.width));
        put32(b, static_cast<std::uint32_t>(s.height));
        put16(b, 1);
        put16(b, s.bits);
        put32(b, s.compression);
        put32(b, s.imageSize);
        put32(b, 2835);
        put32(b, 2835);
        put32(b, s.colorsUsed);
        put32(b, 0);
        // Header lengths beyond 40 bytes are filled with 0xEE, not real field values.
        b.resize(b.size() + (s.infoSize - 40), 0xEE); // fields of the newer headers
    }
    for (const Bgr& c : s.palette) {
        b.insert(b.end(), c.begin(), c.end());
        if (!core)
            b.push_back(0);
    }
    for (const auto& row : s.rows) {
        std::vector<std::uint8_t> packed(stride, 0);
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (s.bits == 8)
                packed[x] = row[x];
            else
                packed[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? row[x] << 4 : row[x]);
        }
        b.insert(b.end(), packed.begin(), packed.end());
    }
    if (s.rows.empty())
        b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

std::vector<std::vector<Bgr>> decodePaletteBmp(const std::vector<std::uint8_t>& f)
{
    const bool hasFileHeader = f.at(0) == 'B' && f.at(1) == 'M';
    const std::size_t info = hasFileHeader ? 14 : 0;
    const std::uint32_t infoSize = le32(f, info);
    const bool core = infoSize == 12;
    const std::int64_t width = core ? le16(f, info + 4) : static_cast<std::int32_t>(le32(f, info + 4));
    const std::int64_t height = core ? le16(f, info + 6) : static_cast<std::int32_t>(le32(f, info + 8));
    const unsigned bits = core ? le16(f, info + 10) : le16(f, info + 14);
    if (bits != 4 && bits != 8)
        throw std::runtime_error("not a palette picture");
    const std::uint32_t used = core ? 0 : le32(f, info + 32);
    const std::size_t colors = used != 0 ? used : (1u << bits);
    const std::size_t entry = core ? 3 : 4;
    const std::size_t table = info + infoSize;
    // Without a file header there is no pixel offset field, so the pixels are taken to start right
    // after the colour table.
    const std::size_t pixels = hasFileHeader ? le32(f, 10) : table + colors * entry;
    const std::size_t stride = strideOf(width, bits);

    std::vector<std::vector<Bgr>> out;
    // A negative height only flips the stored order; rows are still returned as stored, |height|
    // of them.
    for (std::int64_t r = 0; r < (height < 0 ? -height : height); ++r) {
        std::vector<Bgr> row;
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint8_t byte =
                f.at(pixels + static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(bits == 8 ? x : x / 2));
            std::size_t index = bits == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 15);
            if (index >= colors)
                index = 0; // what the conversion promises for an index beyond the table
            const std::size_t at = table + index * entry;
            row.push_back({f.at(at), f.at(at + 1), f.at(at + 2)});
        }
        out.push_back(row);
    }
    return out;
}

} // namespace velmoran::test
