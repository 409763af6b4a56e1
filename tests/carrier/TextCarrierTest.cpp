// Proves the text test on a file's first 500 bytes and the 240-byte window rule of the
// line scan, including that reading the file in one buffered pass counts exactly what a
// window-by-window reading counts.
#include "TextCarrier.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>

using namespace velmoran;
using namespace velmoran::test;

namespace {

// length copies of c ending in CR LF, so length + 2 bytes in all.
std::string line(std::size_t length, char c = 'x')
{
    return std::string(length, c) + "\r\n";
}

struct TextTestCase {
    const char* name;
    std::string bytes;
    bool isText;
};

// Names the case in test listings.
void PrintTo(const TextTestCase& c, std::ostream* os)
{
    *os << c.name;
}

// 600 bytes of 'a' with byte b at index at, placing single bytes around the 500-byte limit.
std::string withByteAt(std::size_t at, char b, std::size_t size = 600)
{
    std::string s(size, 'a');
    s[at] = b;
    return s;
}

// A CR passes only when its successor lies past the first 500 bytes. At index 499 it is the last
// byte judged; at index 498 the 'a' after it is judged and makes it a lone CR. An LF as the very
// first byte passes, an LF after other bytes fails, and tab, form feed, 0xE9 and 0x1A pass.
const TextTestCase kTextTests[] = {
    {"Empty", "", true},
    {"CrLfLines", "one\r\ntwo\r\n", true},
    {"HtmlWithTabAndFormFeed", "<html>\r\n\t<p>caf\xe9</p>\f\r\n</html>\x1a", true},
    {"ZeroByte", std::string("ab\0cd\r\n", 7), false},
    {"LfOnly", "one\ntwo\n", false},
    {"LoneCr", "one\rtwo\r\n", false},
    {"EscapeByte", "one\x1btwo", false},
    {"LfAsFirstByte", "\nabc\r\n", true},
    {"CrAsByte500", withByteAt(499, '\r'), true},
    {"CrAsByte499", withByteAt(498, '\r'), false},
    {"ControlByteBeyond500", withByteAt(500, '\x01'), true},
};

class TextTest : public ::testing::TestWithParam<TextTestCase> {};

TEST_P(TextTest, JudgesTheFirst500Bytes)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    writeFile(path, GetParam().bytes);
    EXPECT_EQ(isTextFile(path), GetParam().isText);
}

INSTANTIATE_TEST_SUITE_P(Files, TextTest, ::testing::ValuesIn(kTextTests),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(TextTest, WhatCannotBeReadIsNoText)
{
    TempDir dir;
    // Both a missing file and a directory count as no text.
    EXPECT_FALSE(isTextFile(dir.file("missing.txt")));
    EXPECT_FALSE(isTextFile(dir.path().string()));
}

struct ScanCase {
    const char* name;
    std::string text;
    std::int64_t lineCount;
    std::int64_t longestLine;
    std::int64_t endsAtLine; // the line that ended the scan early; 0 when it reached the end
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each window starts at the previous LF. A later line of n bytes therefore puts its CR at index n
// + 1 and measures n, while the first line measures n - 1 and is not counted. A later line fits up
// to 237 bytes (LF + 237 + CR + LF = 240); at 238 its LF falls outside the window.
const ScanCase kScans[] = {
    {"ThreeShortLines", "A\r\nBB\r\nC\r\n", 2, 2, 0},
    {"FirstLineOf231MeasuresOneShort", line(231) + line(5) + line(5), 2, 230, 0},
    {"LaterLineOf231MeasuresExactly", line(5) + line(231) + line(5), 2, 231, 0},
    {"FifthLineOf300EndsTheScan", line(3) + line(4) + line(6) + line(5) + line(300) + line(9) + line(9), 3, 6, 5},
    {"FirstLineOf300EndsTheScan", line(300) + line(5), 0, 0, 1},
    {"LaterLineOf237StillFits", line(5) + line(237) + line(5), 2, 237, 0},
    {"LaterLineOf238EndsTheScan", line(5) + line(238) + line(5), 0, 4, 2},
    {"FirstLineOf238StillFits", line(238) + line(5), 1, 237, 0},
    {"LastLineWithoutLineEnd", "ab\r\ncd\r\nef", 1, 2, 0},
    {"LongLastLineWithoutLineEnd", line(5) + std::string(300, 'x'), 0, 4, 2},
    {"ZeroByteEndsTheSearch", std::string("ab\r\nc\0d\r\ne\r\n", 12), 0, 1, 2},
    {"LineEndAtTheVeryStart", "\r\nabc\r\n", 1, 3, 0},
    {"Empty", "", 0, 0, 0},
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, CountsAndMeasuresByTheWindowRule)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    writeFile(path, GetParam().text);
    const TextLineScan scan = scanTextLines(path);
    EXPECT_EQ(scan.lineCount, GetParam().lineCount);
    EXPECT_EQ(scan.longestLine, GetParam().longestLine);
    EXPECT_EQ(scan.endsAtLine, GetParam().endsAtLine);
}

INSTANTIATE_TEST_SUITE_P(Texts, Scan, ::testing::ValuesIn(kScans),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The window rule read literally: position, read up to 240 bytes, look for CR LF.
TextLineScan windowByWindow(const std::string& path)
{
    TextLineScan scan;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    long offset = 0;
    for (;;) {
        char window[240];
        if (std::fseek(f, offset, SEEK_SET) != 0)
            break;
        const std::size_t n = std::fread(window, 1, sizeof window, f);
        // k stays -1 unless a whole CR LF pair lies within the bytes read, before any zero byte.
        long k = -1;
        for (std::size_t i = 0; i + 1 < n && window[i] != 0; ++i) {
            if (window[i] == '\r' && window[i + 1] == '\n') {
                k = static_cast<long>(i);
                break;
            }
        }
        if (k < 0)
            break;
        // The pair found in the first window ends the first line, which is not counted.
        if (offset != 0)
            ++scan.lineCount;
        // The next window starts at this pair's LF, so each later line is measured from its
        // leading LF.
        offset += k + 1;
        // For the first line k - 1 is one short, and a CR LF at the very start gives -1, which the
        // max ignores.
        scan.longestLine = std::max<std::int64_t>(scan.longestLine, k - 1);
    }
    std::fclose(f);
    return scan;
}

TEST(Scan, OnePassAgreesWithTheWindowRuleAcrossBufferBoundaries)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        // Line lengths mostly below the window, now and then one that ends the scan late
        // in the file, so the buffered pass has to cross many buffer boundaries first.
        std::string text;
        while (text.size() < 400000) {
            // About one line in 3000 is 238 to 257 bytes, too long for a later line's window, so
            // it ends the scan; all other lines are at most 235 bytes.
            const std::size_t length = rng() % 3000 == 0 ? 238 + rng() % 20 : rng() % 236;
            text += line(length, static_cast<char>('a' + rng() % 26));
        }
        writeFile(path, text);
        const TextLineScan expected = windowByWindow(path);
        // Only the count and the longest line are compared, since the reference reading does not
        // track endsAtLine.
        const TextLineScan got = scanTextLines(path);
        EXPECT_EQ(got.lineCount, expected.lineCount) << "seed " << seed;
        EXPECT_EQ(got.longestLine, expected.longestLine) << "seed " << seed;
    }
}

TEST(Scan, HundredThousandLines)
{
    TempDir dir;
    const std::string path = dir.file("t.txt");
    std::string text;
    // Lengths cycle through 0 to 79. The first line, of length 0, is not counted, which leaves
    // 99999, and every 79-byte line is a later line that measures exactly 79.
    for (int i = 0; i < 100000; ++i)
        text += line(static_cast<std::size_t>(i % 80));
    writeFile(path, text);
    const TextLineScan scan = scanTextLines(path);
    EXPECT_EQ(scan.lineCount, 99999);
    EXPECT_EQ(scan.longestLine, 79);
}

} // namespace
