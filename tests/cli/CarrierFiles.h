#pragma once

#include <cstdint>
#include <vector>

namespace velmoran::test {

// Small carrier files of every kind the tool takes, written byte by byte.

// An uncompressed BMP with a 54-byte header; 8 and 4 bits per pixel add a palette of 256
// and 16 entries.
std::vector<std::uint8_t> bmpFile(int width, int height, int bits);

// A canonical 44-byte-header PCM wave with 16-bit samples.
std::vector<std::uint8_t> wavFile(int samples);

// A Creative voice file: its 26-byte header, one 8-bit sound block.
std::vector<std::uint8_t> vocFile(int samples);

// A text of `lines` CR LF lines of words.
std::vector<std::uint8_t> textFile(int lines);

// Bytes of no known format (not text: they hold control bytes).
std::vector<std::uint8_t> rawFile(int size);

} // namespace velmoran::test
