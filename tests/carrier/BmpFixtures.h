#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmoran::test {

using Bgr = std::array<std::uint8_t, 3>;

// The description of a small palette picture, written byte by byte by buildBmp.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top down
    std::uint16_t bits = 8;
    bool fileHeader = true;      // false: a bare DIB starting with its info header
    std::uint32_t infoSize = 40; // 12 for the core header; larger for the newer headers
    std::uint32_t colorsUsed = 0;
    std::uint32_t compression = 0;
    std::vector<Bgr> palette{};                    // written as the colour table
    std::vector<std::vector<std::uint8_t>> rows{}; // palette indices, in stored order
};

std::vector<std::uint8_t> buildBmp(const BmpSpec& spec);

// Decodes a 4- or 8-bit picture from its bytes: every pixel's blue, green, red by a palette
// lookup, rows in stored order. Kept apart from the code under test on purpose.
std::vector<std::vector<Bgr>> decodePaletteBmp(const std::vector<std::uint8_t>& file);

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at);

} // namespace velmoran::test
