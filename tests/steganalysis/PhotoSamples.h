#pragma once

#include "ChannelAnalysis.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// The photographs under tests/data/photos: crops of at most 512x384 pixels, stored as
// 24-bit BMP.
const std::vector<std::string>& photoNames();
std::string photoPath(const std::string& name);

// Offsets of the bytes of colour `channel` (0 blue, 1 green, 2 red) in a 24-bit BMP file
// with a 54-byte header, in file order.
std::vector<std::size_t> channelOffsets(const std::vector<std::uint8_t>& bmp, int channel);

// Replaces the lowest bit of round(rate * n) of the given bytes, picked at random, by
// random bits (so about half of them change).
void replaceLowestBits(std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& offsets, double rate,
                       std::uint32_t seed);

// Runs every detector on the carrier file at `path` as a BMP/WAV/VOC carrier is read.
std::vector<steg::ChannelFindings> analyzeFile(const std::string& path);

} // namespace velmoran::test
