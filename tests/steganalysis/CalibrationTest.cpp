// The detectors against real photographs with a known share of the green channel's
// lowest bits replaced by random bits at randomly chosen samples.

#include "PhotoSamples.h"
#include "TempDir.h"
#include "Verdict.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace velmoran::test {
namespace {

constexpr int kGreen = 1;
constexpr double kRates[] = {0.0, 0.05, 0.10, 0.25, 0.50, 1.0};
constexpr double kTolerance = 0.05;
// When every sample carries a random bit, RS analysis' quadratic loses its root (see
// Verdict.h) and the sample pairs' two roots meet at 1, where noise moves the estimate by
// its square root: up to half of the samples both track the rate closely, at the full
// rate only the sample pairs come near it.
constexpr double kHighestTrackedRate = 0.5;
constexpr double kFullRateSpaFloor = 0.85;

// What an estimator should find at `rate` in a photo where it finds `own` untouched:
// replacing bits of samples that already look replaced changes nothing, so the photo's
// own share counts only for the samples the embedding left alone.
double expected(double rate, double own)
{
    return rate + own * (1.0 - rate);
}

TEST(Calibration, EstimatesTrackTheEmbeddingRateOnPhotographs)
{
    TempDir dir;
    std::printf("photo       rate    SPA      RS   chi-square p  verdict\n");
    for (const std::string& name : photoNames()) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> original = readFile(photoPath(name));
        const std::vector<std::size_t> green = channelOffsets(original, kGreen);
        double spaOwn = 0.0, rsOwn = 0.0;
        for (const double rate : kRates) {
            SCOPED_TRACE(rate);
            std::vector<std::uint8_t> bytes = original;
            replaceLowestBits(bytes, green, rate, 7);
            const std::string path = dir.file(name + ".bmp");
            writeFile(path, bytes);
            const auto findings = analyzeFile(path);
            ASSERT_EQ(findings.size(), 3u);
            const steg::ChannelFindings& g = findings[kGreen];
            const steg::Level level = steg::judgeChannel(g);
            std::printf("%-10s %5.2f  %6.3f  %6.3f  %8.3f      %d\n", name.c_str(), rate, g.spa, g.rs, g.chiSquareP,
                        static_cast<int>(level));
            if (rate == 0.0) {
                spaOwn = g.spa;
                rsOwn = g.rs;
                EXPECT_LT(g.chiSquareP, 0.05);
                EXPECT_NE(level, steg::Level::Flagged);
            }
            if (rate <= kHighestTrackedRate) {
                EXPECT_NEAR(g.spa, expected(rate, spaOwn), kTolerance);
                EXPECT_NEAR(g.rs, expected(rate, rsOwn), kTolerance);
            }
            if (rate == 1.0) {
                EXPECT_GT(g.spa, kFullRateSpaFloor);
                EXPECT_GT(g.chiSquareP, 0.95);
                EXPECT_EQ(level, steg::Level::Flagged);
            }
        }
    }
}

} // namespace
} // namespace velmoran::test
