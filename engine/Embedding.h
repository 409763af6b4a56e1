#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoran {

enum class EmbedResult {
    Done = 0,
    TextCountNotOne = 1, // text mode carries exactly one byte per line; nothing was done
    BufferTooShort = 2,  // sample mode needs bits * count buffer bytes; nothing was done
    UnsupportedWidth = 3, // sample mode with a width other than 8, 16, 24 or 32; nothing was done
};

// Sample mode (bits 8, 16, 24 or 32): frame byte i occupies buffer bytes
// i*bits .. i*bits+bits-1, its bit j in bit 0 of the first byte of sample j.
EmbedResult embedBytes(std::uint8_t* buffer, std::size_t bufferLength, int bits, const std::uint8_t* data,
                       std::size_t count);
EmbedResult extractBytes(const std::uint8_t* buffer, std::size_t bufferLength, int bits, std::uint8_t* out,
                         std::size_t count);

// Text mode: appends the byte to `line` as 8 characters (a tab for a 1 bit, a space
// for a 0 bit, least significant first) and a line break.
EmbedResult embedBytes(std::string& line, const std::uint8_t* data, std::size_t count);
// Reads the byte carried by the last 8 characters of a line (without its line break).
// Positions before the start of a shorter line read as 0 bits.
EmbedResult extractBytes(std::string_view line, std::uint8_t* out, std::size_t count);

inline int testBit(int index, int value)
{
    return (static_cast<unsigned>(value) >> index) & 1u;
}

inline int setBit(int index, int value, int bit)
{
    const unsigned mask = 1u << index;
    return static_cast<int>(bit != 0 ? (static_cast<unsigned>(value) | mask) : (static_cast<unsigned>(value) & ~mask));
}

} // namespace velmoran
