// Proves that palette pictures of every stored form are rewritten as 24-bit pictures with
// the right colours, and that a conversion that cannot finish leaves the original file
// exactly as it was.
#include "DibImage.h"
#include "BmpFixtures.h"
#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

std::vector<Bgr> palette(std::size_t n)
{
    std::vector<Bgr> p;
    for (std::size_t i = 0; i < n; ++i)
        p.push_back({static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 13 + 5)});
    return p;
}

// Rows of indices that use every colour of a `colors`-entry table in turn.
std::vector<std::vector<std::uint8_t>> rows(int width, int height, unsigned colors)
{
    // Each index is (r*5 + x*3) % colors: with three columns and 256 colours, row 0 is 0, 3, 6 and
    // row 1 is 5, 8, 11.
    std::vector<std::vector<std::uint8_t>> out;
    for (int r = 0; r < height; ++r) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x)
            row.push_back(static_cast<std::uint8_t>((r * 5 + x * 3) % colors));
        out.push_back(row);
    }
    return out;
}

std::vector<std::vector<Bgr>> decode24(const std::vector<std::uint8_t>& f)
{
    // Reads the converted file as a 24-bit picture: width at offset 18, height at 22, and pixel
    // rows from 54, the end of the 14-byte file header plus the 40-byte info header.
    const auto width = static_cast<std::int32_t>(le32(f, 18));
    const auto height = static_cast<std::int32_t>(le32(f, 22));
    // Rows are padded to a multiple of four bytes: width 3 gives 9, rounded to 12; width 7 gives
    // 21, rounded to 24. These match the cases' outRowBytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::vector<Bgr>> out;
    // A negative height marks top-down storage; rows are returned in stored order either way, as
    // decodePaletteBmp does.
    for (int r = 0; r < std::abs(height); ++r) {
        std::vector<Bgr> row;
        const std::size_t at = 54 + static_cast<std::size_t>(r) * stride;
        for (int x = 0; x < width; ++x)
            row.push_back({f.at(at + x * 3u), f.at(at + x * 3u + 1), f.at(at + x * 3u + 2)});
        // The bytes between the last pixel and the end of the row must all be zero.
        for (std::size_t pad = static_cast<std::size_t>(width) * 3; pad < stride; ++pad)
            EXPECT_EQ(f.at(at + pad), 0) << "padding of row " << r;
        out.push_back(row);
    }
    return out;
}

std::size_t filesIn(const fs::path& folder)
{
    // Counts the entries in the folder, so tests can check that only the picture remains.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct ConvertCase {
    const char* name;
    BmpSpec spec;
    std::size_t outRowBytes; // pixel bytes plus padding of one written row
};

// Names the case in test listings.
void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << c.name;
}

ConvertCase makeCase(const char* name, BmpSpec s, std::size_t outRowBytes)
{
    // Without colorsUsed, the table holds 2^bits entries: 16 for 4-bit pictures and 256 for 8-bit
    // ones.
    const unsigned colors = s.colorsUsed != 0 ? s.colorsUsed : 1u << s.bits;
    // A palette or rows given in the spec are kept; only empty ones are filled.
    if (s.palette.empty())
        s.palette = palette(colors);
    if (s.rows.empty())
        s.rows = rows(s.width, std::abs(s.height), colors);
    return {name, s, outRowBytes};
}

// Each case's last number is the written row size; for example, width 12 at 24 bits is 36 bytes,
// already a multiple of four.
const ConvertCase kConvertCases[] = {
    makeCase("EightBitThreeWide", {.width = 3, .height = 2, .bits = 8}, 12),
    makeCase("FourBitTwelveWide", {.width = 12, .height = 3, .bits = 4}, 36),
    makeCase("FourBitFiveWide", {.width = 5, .height = 2, .bits = 4}, 16),
    makeCase("BareDib", {.width = 3, .height = 2, .bits = 8, .fileHeader = false}, 12),
    makeCase("CoreHeader", {.width = 5, .height = 3, .bits = 8, .infoSize = 12}, 16),
    makeCase("CoreHeaderBareFourBit", {.width = 5, .height = 2, .bits = 4, .fileHeader = false, .infoSize = 12}, 16),
    makeCase("SixteenColoursAtEightBits", {.width = 7, .height = 2, .bits = 8, .colorsUsed = 16}, 24),
    makeCase("TopDown", {.width = 4, .height = -3, .bits = 8}, 12),
    makeCase("LongInfoHeader", {.width = 3, .height = 2, .bits = 8, .infoSize = 124}, 12),
};

class Conversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Conversion, PixelsMatchAPaletteLookupOfTheOriginal)
{
    const ConvertCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("picture.bmp");
    const std::vector<std::uint8_t> original = buildBmp(c.spec);
    writeFile(path, original);

    DibImage image;
    image.LoadDib(path);
    ASSERT_TRUE(image.isLoaded());
    EXPECT_EQ(image.width(), c.spec.width);
    EXPECT_EQ(image.height(), c.spec.height);
    // The picture is converted in place: source and target are the same path.
    ASSERT_EQ(image.ConvertTo24Bit(path), ConvertResult::Done);

    const std::vector<std::uint8_t> out = readFile(path);
    const std::size_t rowCount = static_cast<std::size_t>(std::abs(c.spec.height));
    // The header plus the padded rows: for EightBitThreeWide that is 54 + 12 * 2 = 78 bytes.
    ASSERT_EQ(out.size(), 54 + c.outRowBytes * rowCount);
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    EXPECT_EQ(le32(out, 2), out.size()) << "file-size field";
    // Offsets 10, 14, 26, 28 and 30 hold the pixel-data offset, the info-header size, the plane
    // count, the bit count and the compression.
    EXPECT_EQ(le32(out, 10), 54u);
    EXPECT_EQ(le32(out, 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(le32(out, 22)), c.spec.height) << "row order must not flip";
    EXPECT_EQ(le16(out, 26), 1);
    EXPECT_EQ(le16(out, 28), 24);
    EXPECT_EQ(le32(out, 30), 0u);
    // The expected colours come from the fixture's own palette decoder, not from the code under
    // test.
    EXPECT_EQ(decode24(out), decodePaletteBmp(original));
    EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file may stay behind";
}

INSTANTIATE_TEST_SUITE_P(StoredForms, Conversion, ::testing::ValuesIn(kConvertCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Conversion, IndexBeyondTheColourTableTakesColourZero)
{
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    // The table has only two entries, so indices 200 and 255 lie beyond it.
    BmpSpec s{.width = 4, .height = 1, .bits = 8, .colorsUsed = 2};
    s.palette = {{10, 20, 30}, {40, 50, 60}};
    s.rows = {{1, 0, 200, 255}};
    writeFile(path, buildBmp(s));
    DibImage image;
    image.LoadDib(path);
    ASSERT_EQ(image.ConvertTo24Bit(path), ConvertResult::Done);
    const std::vector<std::vector<Bgr>> expected{{{40, 50, 60}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}}};
    EXPECT_EQ(decode24(readFile(path)), expected);
}

// Pictures that must not be converted, each named for what is wrong with it; the file
// must come out byte for byte as it went in.
struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ConvertResult expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<std::uint8_t> eightBit(int width, int height)
{
    // The row size passed to makeCase is unused here; only the built spec matters.
    return buildBmp(makeCase("", {.width = width, .height = height, .bits = 8}, 0).spec);
}

std::vector<std::uint8_t> truncatedBy(std::vector<std::uint8_t> b, std::size_t n)
{
    // Drops the last n bytes.
    b.resize(b.size() - n);
    return b;
}

std::vector<std::uint8_t> withImageSizeField(std::vector<std::uint8_t> b, std::uint32_t v)
{
    // Writes v little-endian at offset 34, the image-size field of a 40-byte info header that
    // follows the 14-byte file header.
    for (int i = 0; i < 4; ++i)
        b[34 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}

// An 8x8 8-bit picture has 8-byte rows, so cutting 9 bytes takes more than one row. HeaderCutShort
// takes all 64 pixel bytes plus 1024 - 20 bytes before them, so the file ends before its pixels.
// TwentyFourBits bypasses makeCase, which would otherwise fill a table of 1 << 24 entries.
const RefusalCase kRefusals[] = {
    {"PixelRowsCutShort", truncatedBy(eightBit(8, 8), 9), ConvertResult::PixelDataShort},
    {"ImageSizeFieldTooSmall", withImageSizeField(eightBit(8, 8), 16), ConvertResult::PixelDataShort},
    {"HeaderCutShort", truncatedBy(eightBit(8, 8), 64 + 1024 - 20), ConvertResult::NotLoaded},
    {"NotAPicture", std::vector<std::uint8_t>(10, 'x'), ConvertResult::NotLoaded},
    {"Compressed", buildBmp(makeCase("", {.width = 4, .height = 2, .bits = 8, .compression = 1}, 0).spec),
     ConvertResult::Compressed},
    {"TwentyFourBits", buildBmp({.width = 2, .height = 2, .bits = 24, .rows = {{0, 0}, {0, 0}}}),
     ConvertResult::UnsupportedBitCount},
};

class ConversionRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ConversionRefusal, LeavesTheFileUntouched)
{
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    writeFile(path, GetParam().bytes);
    DibImage image;
    image.LoadDib(path);
    // The result names the refusal; the unchanged bytes and the single directory entry show that
    // nothing was written or left behind.
    EXPECT_EQ(image.ConvertTo24Bit(path), GetParam().expected);
    EXPECT_EQ(readFile(path), GetParam().bytes);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Broken, ConversionRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Conversion, WriteFailureHalfwayKeepsTheOriginalAndRemovesTheTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    // 400 * 3 = 1200 bytes a row, already a multiple of four; times 300 rows plus 54 header bytes
    // gives 360054.
    const std::vector<std::uint8_t> original = eightBit(400, 300); // 360054 bytes once converted
    writeFile(path, original);
    // Files may not grow beyond 100000 bytes: the write fails part-way, for root as for anyone.
    const int result = runWithFileSizeLimit(100000, [&] {
        DibImage image;
        image.LoadDib(path);
        return static_cast<int>(image.ConvertTo24Bit(path));
    });
    EXPECT_EQ(result, static_cast<int>(ConvertResult::WriteFailed));
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(Conversion, KeepsPermissionBitsAndReplacesTheTargetOfALink)
{
    TempDir dir;
    const std::string real = dir.file("real.bmp");
    const std::string link = dir.file("link.bmp");
    writeFile(real, eightBit(3, 2));
    // Mode 0640 is set before the conversion and compared afterwards on the link's target.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);

    DibImage image;
    image.LoadDib(link);
    ASSERT_EQ(image.ConvertTo24Bit(link), ConvertResult::Done);

    // The link must survive as a link to the same target: the converted file replaced real.bmp,
    // not link.bmp.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    const std::vector<std::uint8_t> out = readFile(real);
    EXPECT_EQ(le16(out, 28), 24);
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so a change to any
    // of them fails the test.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
