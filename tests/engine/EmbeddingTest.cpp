// Proves where the embedding primitives put each frame bit, in samples and in text
// lines, and that they refuse calls that would overrun their buffers.
#include "Embedding.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace velmoran;

TEST(Embedding, ByteIntoEightBitSamplesTouchesOnlyBitZero)
{
    std::vector<std::uint8_t> buf(8, 0xAA); // bit 0 clear, upper bits a pattern
    const std::uint8_t data = 0x81;
    // Bit k of the data byte, lowest first, goes into bit 0 of sample k: 0x81 has bits 0 and 7
    // set, so only the first and last samples become 0xAB.
    ASSERT_EQ(embedBytes(buf.data(), buf.size(), 8, &data, 1), EmbedResult::Done);
    const std::vector<std::uint8_t> expected{0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAB};
    EXPECT_EQ(buf, expected);
}

struct StrideCase {
    int bits;
    std::vector<std::size_t> touched;
};

class EmbeddingStride : public ::testing::TestWithParam<StrideCase> {};

TEST_P(EmbeddingStride, OnlyTheFirstByteOfEachSampleChanges)
{
    const auto& c = GetParam();
    // A buffer of c.bits bytes holds exactly eight samples of c.bits / 8 bytes each, one sample
    // per data bit.
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(c.bits), 0x00);
    const std::uint8_t data = 0xFF;
    ASSERT_EQ(embedBytes(buf.data(), buf.size(), c.bits, &data, 1), EmbedResult::Done);
    for (std::size_t k = 0; k < buf.size(); ++k) {
        const bool touched = std::find(c.touched.begin(), c.touched.end(), k) != c.touched.end();
        EXPECT_EQ(buf[k], touched ? 1 : 0) << "bits " << c.bits << " byte " << k;
    }
    std::uint8_t back = 0;
    ASSERT_EQ(extractBytes(buf.data(), buf.size(), c.bits, &back, 1), EmbedResult::Done);
    EXPECT_EQ(back, 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Widths, EmbeddingStride,
                         ::testing::Values(StrideCase{8, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           StrideCase{16, {0, 2, 4, 6, 8, 10, 12, 14}},
                                           StrideCase{24, {0, 3, 6, 9, 12, 15, 18, 21}},
                                           StrideCase{32, {0, 4, 8, 12, 16, 20, 24, 28}}));

TEST(Embedding, BufferLengthLimitIsExact)
{
    // The space needed is bits times data bytes: 16 × 3 = 48, because each of the 24 bits takes
    // one 2-byte sample.
    std::vector<std::uint8_t> buf(48, 0x10);
    const std::uint8_t data[3] = {0xFF, 0xFF, 0xFF};
    EXPECT_EQ(embedBytes(buf.data(), 48, 16, data, 3), EmbedResult::Done); // 16 * 3 == 48
    std::vector<std::uint8_t> untouched(47, 0x10);
    EXPECT_EQ(embedBytes(untouched.data(), 47, 16, data, 3), EmbedResult::BufferTooShort);
    // The short buffer is checked before any write, so it comes back unchanged.
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(47, 0x10));
    std::uint8_t out[3] = {};
    // Extraction applies the same length rule, refusing to read 47 of the 48 written bytes.
    EXPECT_EQ(extractBytes(buf.data(), 47, 16, out, 3), EmbedResult::BufferTooShort);
}

TEST(Embedding, OtherSampleWidthsAreRefused)
{
    std::vector<std::uint8_t> buf(64, 0x33);
    const std::uint8_t data = 0xFF;
    std::uint8_t out = 0;
    // Widths other than 8, 16, 24 and 32 are refused in both directions, and the buffer stays as
    // filled.
    for (int bits : {0, 4, 12, 40}) {
        EXPECT_EQ(embedBytes(buf.data(), buf.size(), bits, &data, 1), EmbedResult::UnsupportedWidth) << bits;
        EXPECT_EQ(extractBytes(buf.data(), buf.size(), bits, &out, 1), EmbedResult::UnsupportedWidth) << bits;
    }
    EXPECT_EQ(buf, std::vector<std::uint8_t>(64, 0x33));
}

TEST(Embedding, ManyBytesRoundTripInEveryWidth)
{
    std::vector<std::uint8_t> data(256);
    std::iota(data.begin(), data.end(), 0);
    for (int bits : {8, 16, 24, 32}) {
        // 0x5C has bit 0 clear, so a bit that was never written would read back as 0 and show up
        // as a mismatch.
        std::vector<std::uint8_t> buf(data.size() * static_cast<std::size_t>(bits), 0x5C);
        ASSERT_EQ(embedBytes(buf.data(), buf.size(), bits, data.data(), data.size()), EmbedResult::Done);
        std::vector<std::uint8_t> back(data.size());
        ASSERT_EQ(extractBytes(buf.data(), buf.size(), bits, back.data(), back.size()), EmbedResult::Done);
        EXPECT_EQ(back, data) << bits;
    }
}

TEST(Embedding, TextModeAppendsTabsAndSpacesLeastSignificantFirst)
{
    std::string line = "Hello";
    const std::uint8_t data = 0xA5;
    // 0xA5 is 10100101, read lowest bit first as 1,0,1,0,0,1,0,1; each 1 becomes a tab and each 0
    // a space, and a newline ends the line.
    ASSERT_EQ(embedBytes(line, &data, 1), EmbedResult::Done);
    EXPECT_EQ(line, "Hello\t \t  \t \t\n");
    std::uint8_t back = 0;
    // Extraction reads the last eight characters, so the appended newline is cut off first.
    ASSERT_EQ(extractBytes(std::string_view(line).substr(0, line.size() - 1), &back, 1), EmbedResult::Done);
    EXPECT_EQ(back, 0xA5);
}

TEST(Embedding, TextModeRefusesAnythingButOneByte)
{
    std::string line = "abc";
    const std::uint8_t data[2] = {1, 2};
    // Two bytes are refused and the line is left as it was; text mode holds exactly one byte per
    // line.
    EXPECT_EQ(embedBytes(line, data, 2), EmbedResult::TextCountNotOne);
    EXPECT_EQ(line, "abc");
    std::uint8_t out[2] = {};
    EXPECT_EQ(extractBytes("        ", out, 2), EmbedResult::TextCountNotOne);
}

TEST(Embedding, TextModeReadsNonTabsAndMissingPositionsAsZero)
{
    struct Case {
        std::string line;
        std::uint8_t expected;
    };
    // Character i of the last eight gives bit i; a shorter line fills only the top positions, so
    // the 3-tab case gives bits 5 to 7, which is 0xE0.
    const Case cases[] = {
        {"xxxxxxxx", 0x00},     // ordinary characters are 0 bits
        {"text\t\tab\t\t", 0xCC}, // last 8 are "xt\t\tab\t\t": tabs at 2, 3, 6, 7
        {"\t\t\t", 0xE0},       // 3 characters: only positions 5..7 exist
        {"", 0x00},
    };
    for (const auto& c : cases) {
        // Starting from 0xFF shows that every bit is written, zeros included.
        std::uint8_t out = 0xFF;
        ASSERT_EQ(extractBytes(c.line, &out, 1), EmbedResult::Done);
        EXPECT_EQ(out, c.expected) << '"' << c.line << '"';
    }
}

TEST(Embedding, BitHelpers)
{
    // Bit 31 of a negative int counts as set; setBit with 5 as the bit value keeps bit 4 of 0x10
    // set.
    EXPECT_EQ(testBit(0, 1), 1);
    EXPECT_EQ(testBit(31, static_cast<int>(0x80000000u)), 1);
    EXPECT_EQ(testBit(3, 0xF7), 0);
    EXPECT_EQ(setBit(0, 0xFE, 1), 0xFF);
    EXPECT_EQ(setBit(7, 0xFF, 0), 0x7F);
    EXPECT_EQ(setBit(4, 0x10, 5), 0x10);
}
