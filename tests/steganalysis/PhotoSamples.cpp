/*
 * Supports the photo-based tests: it names the stored photographs and builds their paths, lists
 * where one colour's bytes lie in a 24-bit BMP, replaces lowest bits reproducibly from a seed, and
 * runs the same detector pipeline the program uses on a carrier. analyzeFile chains
 * analyzeCarrierFile, describeSamples, openSamples and analyzeSamples, marking each failing step
 * with a non-fatal expectation, so a caller still receives a vector, empty when no source opened.
 */
#include "PhotoSamples.h"

#include "CarrierAnalysis.h"
#include "CarrierSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace velmoran::test {

const std::vector<std::string>& photoNames()
{
    static const std::vector<std::string> names = {"astronaut", "brick", "camera", "chelsea",    "clock",  "coffee",
                                                   "hubble",    "ihc",   "moon",   "motorcycle", "retina", "rocket"};
    return names;
}

std::string photoPath(const std::string& name)
{
    return std::string(VELMORAN_PHOTOS_DIR) + "/" + name + ".bmp";
}

std::vector<std::size_t> channelOffsets(const std::vector<std::uint8_t>& bmp, int channel)
{
    constexpr std::size_t kPixelStart = 54;
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bmp[at] | (bmp[at + 1] << 8) | (bmp[at + 2] << 16) |
                                          (static_cast<std::uint32_t>(bmp[at + 3]) << 24));
    };
    const std::size_t width = le32(18);
    const std::size_t height = le32(22);
    // Rows hold 3 bytes per pixel, rounded up to four: a width of 5 gives 15 bytes and a stride of
    // 16.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    std::vector<std::size_t> offsets;
    offsets.reserve(width * height);
    for (std::size_t row = 0; row < height; ++row)
        for (std::size_t x = 0; x < width; ++x)
            offsets.push_back(kPixelStart + row * stride + x * 3 + static_cast<std::size_t>(channel));
    return offsets;
}

void replaceLowestBits(std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& offsets, double rate,
                       std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::size_t> order(offsets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // One generator both shuffles the picks and supplies the new bits, so the same seed and rate
    // always touch the same bytes with the same bits.
    std::shuffle(order.begin(), order.end(), random);
    // For example, a rate of 0.05 over 1000 offsets replaces 50 bytes; a random bit equal to the
    // old one leaves its byte unchanged.
    const auto count = static_cast<std::size_t>(std::lround(rate * static_cast<double>(offsets.size())));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t& b = bytes[offsets[order[i]]];
        b = static_cast<std::uint8_t>((b & ~1u) | (random() & 1u));
    }
}

std::vector<steg::ChannelFindings> analyzeFile(const std::string& path)
{
    CarrierDescriptor carrier;
    EXPECT_EQ(analyzeCarrierFile(path, carrier), CarrierVerdict::Accepted) << path;
    steg::SampleLayout layout;
    EXPECT_EQ(steg::describeSamples(path, carrier, layout), steg::LayoutResult::Done) << path;
    std::vector<steg::ChannelFindings> findings;
    const auto source = steg::openSamples(path, layout);
    EXPECT_NE(source, nullptr);
    if (source) {
        EXPECT_EQ(steg::analyzeSamples(*source, findings), steg::AnalysisResult::Done) << path;
    }
    return findings;
}

} // namespace velmoran::test
