#pragma once

#include <cstdint>
#include <string>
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

// A PNG picture of smooth colours with a little noise and clipped shadows and highlights
// (samples at 0 and 255): 8-bit RGB, RGBA or grey, or 16-bit RGB, by colour type and depth.
std::vector<std::uint8_t> pngFile(int width, int height, std::uint8_t colourType, std::uint8_t depth);

// The FLAC sound of tests/data/flac named so.
std::vector<std::uint8_t> flacFile(const std::string& name);

// Bytes of no known format (not text: they hold control bytes).
std::vector<std::uint8_t> rawFile(int size);

} // namespace velmoran::test
