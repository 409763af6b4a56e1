// Proves the two small helpers every layer shares: letter case ignored for ASCII letters
// only, and numbers stored lowest byte first.
#include "Ascii.h"
#include "ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

namespace velmoran {
namespace {

TEST(Ascii, CaseIsIgnoredForAsciiLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Letter.VEF", "letter.vef", true},
        {"a-Z_0", "A-z_0", true},
        {"@[`{", "@[`{", true},
        // '@' and '`' sit next to the letters: a sloppy range check folds them into 'A'/'a'.
        {"@", "`", false},
        {"[", "{", false},
        // UTF-8 letters are bytes like any other: É is not é.
        {"\xC3\x89", "\xC3\xA9", false},
        {"abc", "abcd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal);
    }
}

TEST(Ascii, SuffixAndContainment)
{
    EXPECT_TRUE(endsWithIgnoringAsciiCase("report.VeF", ".vef"));
    EXPECT_FALSE(endsWithIgnoringAsciiCase("report.vef.txt", ".vef"));
    EXPECT_FALSE(endsWithIgnoringAsciiCase("vef", ".vef"));
    EXPECT_TRUE(containsIgnoringAsciiCase("report.VEF.txt", ".vef"));
    EXPECT_TRUE(containsIgnoringAsciiCase(".vef", ".vef"));
    EXPECT_FALSE(containsIgnoringAsciiCase("report.ve", ".vef"));
    EXPECT_FALSE(containsIgnoringAsciiCase("", ".vef"));
}

TEST(ByteOrder, LowestByteFirstBothWays)
{
    std::array<std::uint8_t, 4> bytes{};
    writeLe32(bytes.data(), 0x12345678u);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(readLe32(bytes.data()), 0x12345678u);
    writeLe16(bytes.data(), 0xBEEF);
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[1], 0xBE);
    EXPECT_EQ(readLe16(bytes.data()), 0xBEEF);
    // The top bit of each byte survives: no sign extension on the way.
    const std::uint8_t high[4] = {0xFF, 0x80, 0xFF, 0x80};
    EXPECT_EQ(readLe32(high), 0x80FF80FFu);
    EXPECT_EQ(readLe16(high), 0x80FF);
}

} // namespace
} // namespace velmoran
