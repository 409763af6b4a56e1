#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmoran::test {

using Bgr = std::array<std::uint8_t, 3>;

// The description of a picture, written byte by byte by buildBmp: the one builder of BMP
// fixtures, truthful or lying in any header field.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top down
    std::uint16_t bits = 8;
    bool fileHeader = true;      // false: a bare DIB starting with its info header
    std::uint32_t infoSize = 40; // 12 for the core header; larger for the newer headers
    std::uint32_t colorsUsed = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;                   // the header's image size (0 is allowed for uncompressed)
    std::vector<Bgr> palette{};                    // written as the colour table
    std::vector<std::vector<std::uint8_t>> rows{}; // 4- or 8-bit palette indices, in stored order
    std::vector<std::uint8_t> pixels{};            // else the stored pixel bytes as they are
};

// Stored pixel bytes of a picture: every row `width * bits / 8` bytes from `value(x, y)`
// (x counts bytes), padded with zeros to four bytes.
template <typename Value>
std::vector<std::uint8_t> storedPixels(int width, int height, int bits, Value value)
{
    const int used = width * bits / 8;
    const int stride = (used + 3) / 4 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x)
            out.push_back(x < used ? static_cast<std::uint8_t>(value(x, y)) : 0);
    return out;
}

std::vector<std::uint8_t> buildBmp(const BmpSpec& spec);

// Decodes a 4- or 8-bit picture from its bytes: every pixel's blue, green, red by a palette
// lookup, rows in stored order. Kept apart from the code under test on purpose.
std::vector<std::vector<Bgr>> decodePaletteBmp(const std::vector<std::uint8_t>& file);

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at);

} // namespace velmoran::test
