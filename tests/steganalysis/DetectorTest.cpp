/*
 * Unit tests for the detectors' building blocks: the chi-square upper tail and the pair histogram
 * that feeds it, the sample-pair quadratic and estimate, the channel and text verdicts, and the
 * readers that turn WAV and BMP carriers into lines of samples. Carriers are built byte by byte
 * with put, written into a TempDir, then read back in two steps: describeSamples fills a
 * SampleLayout, and openSamples gives the source that readAll drains line by line. The last test
 * runs the whole photo pipeline from PhotoSamples on a photograph whose green channel holds a
 * sequential message.
 */
#include "CarrierSamples.h"
#include "ChiSquare.h"
#include "PhotoSamples.h"
#include "SamplePairs.h"
#include "TempDir.h"
#include "TextTrailing.h"
#include "Verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmoran::steg {
namespace {

using test::TempDir;
using test::writeFile;

TEST(ChiSquare, UpperTailMatchesTabulatedValues)
{
    struct Case {
        double x, degrees, p;
    };
    // Each case is a statistic, its degrees of freedom and the expected upper-tail probability;
    // with two degrees the tail is exp(-x/2), so x = 2 gives exp(-1), and a statistic of zero
    // gives 1.
    const Case cases[] = {
        {3.841, 1, 0.05}, {18.307, 10, 0.05},   {124.342, 100, 0.05}, {2.0, 2, std::exp(-1.0)},
        {0.0, 5, 1.0},    {67.328, 100, 0.995}, {1.0, 1, 0.3173},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(chiSquareUpperTail(c.x, c.degrees), c.p, 1e-3) << c.x << " with " << c.degrees;
}

TEST(ChiSquare, EvenPairsGiveOneUnevenPairsZeroTooFewNoAnswer)
{
    PairHistogram even(8), uneven(8), sparse(8);
    std::vector<std::int32_t> samples;
    // Fifty of every value 0..255 makes each pair (2k, 2k+1) exactly even, so the statistic is
    // zero and p is 1.
    for (int v = 0; v < 256; ++v)
        samples.insert(samples.end(), 50, v);
    even.add(samples.data(), samples.size(), 1);
    EXPECT_NEAR(even.pValue(), 1.0, 1e-9);

    samples.clear();
    // Each pair now holds 80 of its even value and 20 of its odd one, far from even, which drives
    // p towards zero.
    for (int v = 0; v < 256; v += 2) {
        samples.insert(samples.end(), 80, v);
        samples.insert(samples.end(), 20, v + 1);
    }
    uneven.add(samples.data(), samples.size(), 1);
    EXPECT_LT(uneven.pValue(), 1e-9);

    // Every pair expects fewer than five of each value: no test.
    const std::int32_t few[] = {0, 1, 2, 3, 4, 5, 6, 7};
    sparse.add(few, 8, 1);
    EXPECT_LT(sparse.pValue(), 0.0);
}

TEST(ChiSquare, WideSamplesArePairedByTheirLowestBits)
{
    PairHistogram histogram(16);
    // -2, 65534 and 131070 all count as 0xFFFE; 4 and 65541 as 4 and 5.
    const std::int32_t samples[] = {-2, -1, 65534, 65535, 131070, 131071, 4, 65541, 65540, 5};
    // Each pass adds 3 samples to the pair 0xFFFE/0xFFFF and 2 to the pair 4/5, so ten passes give
    // 30 against 30, 20 against 20 and 100 in all.
    for (int k = 0; k < 10; ++k)
        histogram.add(samples, 10, 1);
    EXPECT_EQ(histogram.total(), 100u);
    EXPECT_NEAR(histogram.pValue(), 1.0, 1e-9) << "two pairs, each of them even";
}

TEST(SamplePairs, QuadraticRootNearestZero)
{
    struct Case {
        double a, b, c, root;
    };
    const Case cases[] = {
        {1, -3, 2, 1},   // roots 1 and 2
        {1, 1, -2, 1},   // roots 1 and -2
        {0, 2, -1, 0.5}, // linear
        {1, 0, 1, 0},    // no real root: the vertex
        {0.5, -1, 0, 0}, // untouched: c = 0
    };
    // Among two real roots the one nearer zero wins, so (1, -3, 2) gives 1 rather than 2, and (1,
    // 1, -2) gives 1 rather than -2.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(smallerRoot(c.a, c.b, c.c), c.root) << c.a << " " << c.b << " " << c.c;
}

TEST(SamplePairs, FlatLineEstimatesNothingAndNoPairsNoNumber)
{
    SamplePairs flat, none;
    const std::int32_t samples[] = {7, 7, 7, 7, 7};
    // Five samples in one line give four neighbouring pairs; as all of them are equal, nothing
    // looks replaced and the estimate is zero.
    flat.addLine(samples, 5, 1);
    EXPECT_EQ(flat.pairs(), 4u);
    EXPECT_DOUBLE_EQ(flat.estimate(), 0.0);
    // A single sample forms no pair, so the estimate is NaN rather than a number.
    none.addLine(samples, 1, 1);
    EXPECT_TRUE(std::isnan(none.estimate()));
}

TEST(Verdict, ChannelLevels)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double spa, rs, p;
        Level level;
    };
    // The row (0.01, 19.6, 0.00) must give NoSign, so an RS value far outside 0..1 cannot raise a
    // verdict on its own; the NaN estimates with a negative p, which stands for no chi-square
    // answer, also give NoSign.
    const Case cases[] = {
        {0.01, 0.00, 0.00, Level::NoSign},     {0.25, 0.30, 0.00, Level::Flagged},
        {0.20, 19.6, 1.00, Level::Flagged},    {0.09, 0.02, 0.00, Level::Suspicious},
        {0.02, 0.09, 0.00, Level::Suspicious}, {0.01, 0.00, 0.99, Level::Suspicious},
        {0.10, 0.09, 0.99, Level::Flagged},    {0.01, 19.6, 0.00, Level::NoSign},
        {nan, nan, -1.0, Level::NoSign},
    };
    for (const Case& c : cases) {
        ChannelFindings f;
        f.spa = c.spa;
        f.rs = c.rs;
        f.chiSquareP = c.p;
        EXPECT_EQ(judgeChannel(f), c.level) << c.spa << " " << c.rs << " " << c.p;
    }
}

TEST(TextCarrier, LinesEndingInBlanksAreCountedAndJudged)
{
    struct Case {
        std::string text;
        std::int64_t lines, trailing;
        Level level;
    };
    // A tab inside a line is not counted, a last line without a newline still counts, and one
    // blank-ended line is Suspicious among 9 lines but NoSign among 21.
    const Case cases[] = {
        {"", 0, 0, Level::NoSign},
        {"one\r\ntwo\r\n", 2, 0, Level::NoSign},
        {"one \r\ntwo\t\r\n", 2, 2, Level::Flagged},
        {"a\tb\nc\n", 2, 0, Level::NoSign},
        {"x \n\ny", 3, 1, Level::Flagged},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9 \n", 9, 1, Level::Suspicious},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21 \n", 21, 1, Level::NoSign},
        {"last line \t", 1, 1, Level::Flagged},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file("t.txt");
        writeFile(path, c.text);
        TextFindings findings;
        ASSERT_TRUE(measureTrailingWhitespace(path, findings));
        EXPECT_EQ(findings.lines, c.lines) << c.text;
        EXPECT_EQ(findings.trailingWhitespace, c.trailing) << c.text;
        EXPECT_EQ(judgeText(findings), c.level) << c.text;
    }
    TextFindings findings;
    // A file that cannot be opened is reported by a false return, not by zero counts.
    EXPECT_FALSE(measureTrailingWhitespace(dir.file("missing.txt"), findings));
}

// Writes the lowest `size` bytes of `value` little endian at `at`; the vector must already be long
// enough, as no byte is appended.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int k = 0; k < size; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::vector<std::int32_t> readAll(SampleSource& source)
{
    std::vector<std::int32_t> all, line;
    // Stops at the first readLine result of zero or below, so a failed read ends the list just as
    // the end of the samples does.
    for (std::int64_t got; (got = source.readLine(line)) > 0;)
        all.insert(all.end(), line.begin(), line.end());
    return all;
}

TEST(CarrierSamples, WaveChannelsAndSampleStartComeFromItsChunks)
{
    // RIFF header, a LIST chunk before "fmt ", then 3 stereo frames of 24-bit samples.
    std::vector<std::uint8_t> wav(12 + 8 + 6 + 8 + 16 + 8 + 18, 0);
    std::copy_n("RIFF", 4, wav.begin());
    std::copy_n("WAVE", 4, wav.begin() + 8);
    std::copy_n("LIST", 4, wav.begin() + 12);
    // The LIST chunk runs 12 + 8 + 5 + 1 pad = 26, where "fmt " starts; its 16-byte body ends at
    // 50, where "data" starts, and the samples begin at 58.
    put(wav, 16, 5, 4); // odd size: one pad byte follows
    std::copy_n("fmt ", 4, wav.begin() + 26);
    put(wav, 30, 16, 4);
    put(wav, 34, 1, 2);
    put(wav, 36, 2, 2);  // channels
    put(wav, 48, 24, 2); // bits
    std::copy_n("data", 4, wav.begin() + 50);
    put(wav, 54, 18, 4);
    const std::int32_t values[] = {1, -1, -8388608, 8388607, 0, -2};
    for (int i = 0; i < 6; ++i)
        put(wav, 58 + 3 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(values[i]), 3);
    TempDir dir;
    const std::string path = dir.file("sound.wav");
    writeFile(path, wav);

    CarrierDescriptor carrier;
    carrier.kind = CarrierKind::Wav;
    carrier.bitsPerSample = 24;
    // The 64 set here differs from the 58 expected below, so the sample start must come from
    // walking the chunks.
    carrier.headerSize = 64;
    SampleLayout layout;
    ASSERT_EQ(describeSamples(path, carrier, layout), LayoutResult::Done);
    EXPECT_EQ(layout.channelNames, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(layout.start, 58);
    EXPECT_EQ(layout.frames, 3);
    const auto source = openSamples(path, layout);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(readAll(*source), std::vector<std::int32_t>(std::begin(values), std::end(values)));

    // A header that claims 65535 channels would cost a histogram each: nothing to judge.
    put(wav, 36, 65535, 2);
    writeFile(path, wav);
    EXPECT_EQ(describeSamples(path, carrier, layout), LayoutResult::NoSamples);
}

// A 5x2 24-bit picture: rows of 15 bytes padded to 16, stored top down.
TEST(CarrierSamples, PictureRowsSkipTheirPaddingAndPalettePicturesHaveNoSamples)
{
    // The 0xEE fill is left in each row's padding byte, so reading padding as samples would break
    // the expected list.
    std::vector<std::uint8_t> bmp(54 + 2 * 16, 0xEE);
    std::fill_n(bmp.begin(), 54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(bmp, 10, 54, 4);
    put(bmp, 14, 40, 4);
    put(bmp, 18, 5, 4);
    // A height of -2 stores the rows top down, which layout.topDown must report.
    put(bmp, 22, static_cast<std::uint32_t>(-2), 4);
    put(bmp, 26, 1, 2);
    put(bmp, 28, 24, 2);
    std::vector<std::int32_t> expected;
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t i = 0; i < 15; ++i) {
            bmp[54 + row * 16 + i] = static_cast<std::uint8_t>(row * 15 + i);
            expected.push_back(static_cast<std::int32_t>(row * 15 + i));
        }
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    writeFile(path, bmp);
    CarrierDescriptor carrier;
    carrier.kind = CarrierKind::Bitmap;
    carrier.bitsPerSample = 24;
    SampleLayout layout;
    ASSERT_EQ(describeSamples(path, carrier, layout), LayoutResult::Done);
    EXPECT_TRUE(layout.topDown);
    EXPECT_EQ(layout.frames, 10);
    EXPECT_EQ(layout.channelNames, (std::vector<std::string>{"blue", "green", "red"}));
    const auto source = openSamples(path, layout);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(readAll(*source), expected);

    // Cut inside the second row: only the whole first row is read.
    bmp.resize(54 + 16 + 7);
    writeFile(path, bmp);
    ASSERT_EQ(describeSamples(path, carrier, layout), LayoutResult::Done);
    // 54 + 16 + 7 bytes hold the first row and 7 bytes of the second, so only the five pixels of
    // the first row count.
    EXPECT_EQ(layout.frames, 5);

    // Setting 8 bits turns it into a palette picture, which gives NoSamples.
    put(bmp, 28, 8, 2);
    writeFile(path, bmp);
    EXPECT_EQ(describeSamples(path, carrier, layout), LayoutResult::NoSamples);
    EXPECT_EQ(describeSamples(dir.file("missing.bmp"), carrier, layout), LayoutResult::OpenFailed);
}

// Sequential embedding shows in the growing prefixes: p near 1 up to where it ends.
TEST(ChiSquare, PrefixesShowWhereASequentialMessageEnds)
{
    TempDir dir;
    std::vector<std::uint8_t> bytes = test::readFile(test::photoPath("coffee"));
    std::vector<std::size_t> green = test::channelOffsets(bytes, 1);
    // Keeping the first two fifths of the green offsets, in file order, and replacing them all at
    // rate 1 makes a sequential message covering 40% of the channel.
    green.resize(green.size() * 2 / 5);
    test::replaceLowestBits(bytes, green, 1.0, 3);
    const std::string path = dir.file("coffee.bmp");
    writeFile(path, bytes);
    const auto findings = test::analyzeFile(path);
    ASSERT_EQ(findings.size(), 3u);
    const ChannelFindings& g = findings[1];
    ASSERT_EQ(g.prefixes.size(), static_cast<std::size_t>(kPrefixSteps));
    // Prefixes between 0.4 and 0.6 are left unchecked, as they mix the embedded part and the
    // untouched part.
    for (const PrefixPoint& p : g.prefixes) {
        if (p.fraction <= 0.4) {
            EXPECT_GT(p.pValue, 0.95) << p.fraction;
        } else if (p.fraction >= 0.6) {
            EXPECT_LT(p.pValue, 0.05) << p.fraction;
        }
    }
    EXPECT_LT(findings[0].prefixes.front().pValue, 0.05) << "the blue channel was not touched";
}

} // namespace
} // namespace velmoran::steg
