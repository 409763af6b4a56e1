#pragma once

#include "ByteOrder.h"

#include <cstddef>
#include <cstdint>

namespace velmoran::dib {

// The layout of a BMP/DIB file: an optional 14-byte file header ("BM", file size, two
// reserved words, offset of the pixel data), an info header (40 bytes, or 12 in the older
// core form), the colour table and the pixel rows, each row padded to 4 bytes.

inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kCoreHeaderSize = 12;
inline constexpr std::uint8_t kMagic0 = 'B';
inline constexpr std::uint8_t kMagic1 = 'M';

// Field offsets in the file header.
inline constexpr std::size_t kFileSizeField = 2;
inline constexpr std::size_t kPixelOffsetField = 10;

// Field offsets in the 40-byte info header.
inline constexpr std::size_t kHeaderSizeField = 0;
inline constexpr std::size_t kWidthField = 4;
inline constexpr std::size_t kHeightField = 8;
inline constexpr std::size_t kPlanesField = 12;
inline constexpr std::size_t kBitCountField = 14;
inline constexpr std::size_t kCompressionField = 16;
inline constexpr std::size_t kImageSizeField = 20;
inline constexpr std::size_t kColorsUsedField = 32;

// Field offsets in the 12-byte core header (16-bit width, height, planes, bit count).
inline constexpr std::size_t kCoreWidthField = 4;
inline constexpr std::size_t kCoreHeightField = 6;
inline constexpr std::size_t kCorePlanesField = 8;
inline constexpr std::size_t kCoreBitCountField = 10;

// A colour-table entry: blue, green, red and a fourth byte (absent in the core form).
inline constexpr std::size_t kColorEntrySize = 4;
inline constexpr std::size_t kCoreColorEntrySize = 3;
inline constexpr unsigned kMaxPaletteBits = 8;

inline constexpr std::uint16_t kBitCount24 = 24;
inline constexpr std::size_t kRowAlignment = 4;

// Bytes of one stored row: whole 32-bit words.
inline constexpr std::uint64_t rowStride(std::uint64_t width, unsigned bits)
{
    return (width * bits + 31) / 32 * 4;
}

} // namespace velmoran::dib
