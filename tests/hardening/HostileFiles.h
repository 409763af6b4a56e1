#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// Builders of the hand-made carriers that the hardening tests damage on purpose. Frame
// bytes come from FrameBuilder (tests/engine); these put them where a carrier holds them.

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// A text carrier: line k is "Line k of the letter" followed by frame byte k as 8 tabs and
// spaces (a tab for a 1 bit, least significant first); then `extraLines` plain lines. All
// lines end in CR LF.
std::string textCarrier(const Bytes& frame, std::size_t extraLines = 20);

// An 8-bit sample carrier whose control bytes fail the text test: `header` zero bytes, then
// frame byte k in the lowest bits of 8 bytes each, then `filler` more zero bytes.
Bytes sampleCarrier(const Bytes& frame, std::size_t header = 0, std::size_t filler = 64);

// One complete zlib stream of exactly `length` bytes that decompresses to `data`: stored
// blocks, padded with empty stored blocks. (length - data.size() - 11) must divide by 5.
Bytes paddedZlibStream(const Bytes& data, std::size_t length);

// A palette picture: file header, 40-byte info header with the given fields, a colour
// table of `tableEntries` grey entries and `pixelBytes` bytes of pixels.
struct LyingBmp {
    std::int32_t width = 4;
    std::int32_t height = 4;
    std::uint16_t bits = 8;
    std::uint32_t colorsUsed = 0;
    std::uint32_t imageSize = 0;
    std::size_t tableEntries = 256;
    std::size_t pixelBytes = 16;
};
Bytes lyingBmp(const LyingBmp& spec);

} // namespace velmoran::test
