// Proves that the sample bytes of a carrier are found from its own headers: a picture's
// colour bytes without row padding or alpha (bottom-up and top-down), a wave file's low
// sample bytes after chunks of any kind, a voice file's first PCM block; and that
// compressed, palette and float files, and headers that promise more than the file
// holds, have none.

#include "SampleRegion.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmoran {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, least significant first: le(b, 0x010A, 2) adds 0x0A, then 0x01.
void le(Bytes& b, std::uint32_t v, int n)
{
    for (int k = 0; k < n; ++k)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

void text(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}

Bytes bitmap(int width, int height, int bits, int compression = 0, int missing = 0)
{
    // Each row is rounded up to a multiple of 4 bytes. 301 pixels of 24 bits are 903 colour bytes,
    // stored as ((7224 + 31) / 32) * 4 = 904, the run stride the first case expects.
    const int stride = ((width * bits + 31) / 32) * 4;
    // A negative height marks a top-down picture; the number of pixel rows is the same either way.
    const int rows = height < 0 ? -height : height;
    Bytes b;
    text(b, "BM");
    le(b, static_cast<std::uint32_t>(54 + stride * rows), 4);
    le(b, 0, 4);
    le(b, 54, 4);
    le(b, 40, 4);
    le(b, static_cast<std::uint32_t>(width), 4);
    // The cast keeps a negative height as its two's-complement bits, so -5 is written as
    // 0xFFFFFFFB.
    le(b, static_cast<std::uint32_t>(height), 4);
    le(b, 1, 2);
    le(b, static_cast<std::uint32_t>(bits), 2);
    le(b, static_cast<std::uint32_t>(compression), 4);
    // The 34 header bytes written so far are zero-filled up to the 54-byte pixel offset, and the
    // pixel rows follow. missing drops that many bytes from the end, so the header promises more
    // than the file holds.
    b.resize(54 + static_cast<std::size_t>(stride * rows - missing), 0);
    return b;
}

Bytes wave(int tag, int bits, int dataBytes, bool listFirst)
{
    Bytes b;
    text(b, "RIFF");
    // The RIFF size is left 0, and the cases still expect a region from these files.
    le(b, 0, 4);
    text(b, "WAVE");
    // The LIST chunk takes 8 + 6 bytes, which moves the data start from 44 to 12 + 14 + 24 + 8 =
    // 58, as the padded-chunk case expects.
    if (listFirst) {
        text(b, "LIST");
        le(b, 5, 4); // odd: padded to 6
        text(b, "INFOx");
        b.push_back(0);
    }
    text(b, "fmt ");
    le(b, 16, 4);
    le(b, static_cast<std::uint32_t>(tag), 2);
    // Two channels, so the block align below, bits / 4, is two samples of bits / 8 bytes.
    le(b, 2, 2);
    le(b, 44100, 4);
    le(b, 0, 4);
    le(b, static_cast<std::uint32_t>(bits / 4), 2);
    le(b, static_cast<std::uint32_t>(bits), 2);
    text(b, "data");
    le(b, static_cast<std::uint32_t>(dataBytes), 4);
    // Sample bytes are all 0x80; dataBytes may be odd, as 999 is in the 8-bit case.
    b.resize(b.size() + static_cast<std::size_t>(dataBytes), 0x80);
    return b;
}

Bytes voice(int codec)
{
    Bytes b;
    // The 19 signature characters and 0x1A come first. The size 26, the version and the check word
    // follow, where 0x1129 is (~0x010A + 0x1234) & 0xFFFF, as vocFile computes it.
    text(b, "Creative Voice File");
    b.push_back(0x1A);
    le(b, 26, 2);
    le(b, 0x010A, 2);
    le(b, 0x1129, 2);
    // Block type 1 has a 3-byte length of 1002: the rate byte, the codec byte and 1000 sample
    // bytes. The samples therefore start at 26 + 4 + 2 = 32.
    b.push_back(1);
    le(b, 1002, 3);
    b.push_back(156);
    // With codec 0 the cases expect an 8-bit PCM region; with codec 1 they expect none.
    b.push_back(static_cast<std::uint8_t>(codec));
    b.resize(b.size() + 1000, 0x80);
    // Terminator block after the samples.
    b.push_back(0);
    return b;
}

struct Case {
    const char* name;
    Bytes bytes;
    CarrierKind kind;
    // Empty when the file should yield no sample region.
    std::optional<SampleUnits> expected;
};

TEST(SampleRegion, FoundFromTheFilesOwnHeaders)
{
    // Expected values read as start, run stride, runs, groups per run, group bytes and units per
    // group. For example, the 16-bit wave has one run of 4000 bytes holding 2000 two-byte samples,
    // with one unit, the low byte, per sample.
    const Case cases[] = {
        {"24-bit with padding", bitmap(301, 7, 24), CarrierKind::Bitmap, SampleUnits{54, 904, 7, 301, 3, 3}},
        {"24-bit top-down", bitmap(4, -5, 24), CarrierKind::Bitmap, SampleUnits{54, 12, 5, 4, 3, 3}},
        {"32-bit skips alpha", bitmap(10, 3, 32), CarrierKind::Bitmap, SampleUnits{54, 40, 3, 10, 4, 3}},
        {"32-bit with channel masks", bitmap(10, 3, 32, 3), CarrierKind::Bitmap, SampleUnits{54, 40, 3, 10, 4, 3}},
        {"8-bit palette", bitmap(16, 16, 8), CarrierKind::Bitmap, std::nullopt},
        {"run-length coded", bitmap(16, 16, 24, 1), CarrierKind::Bitmap, std::nullopt},
        {"rows missing at the end", bitmap(16, 16, 24, 0, 1), CarrierKind::Bitmap, std::nullopt},
        {"16-bit wave", wave(1, 16, 4000, false), CarrierKind::Wav, SampleUnits{44, 4000, 1, 2000, 2, 1}},
        {"wave after a padded chunk", wave(1, 16, 4000, true), CarrierKind::Wav, SampleUnits{58, 4000, 1, 2000, 2, 1}},
        {"8-bit extensible wave", wave(0xFFFE, 8, 999, false), CarrierKind::Wav, SampleUnits{44, 999, 1, 999, 1, 1}},
        {"float wave", wave(3, 32, 4000, false), CarrierKind::Wav, std::nullopt},
        {"8-bit voice block", voice(0), CarrierKind::Voc, SampleUnits{32, 1000, 1, 1000, 1, 1}},
        {"compressed voice block", voice(1), CarrierKind::Voc, std::nullopt},
        {"a picture asked for as a sound", bitmap(16, 16, 24), CarrierKind::Wav, std::nullopt},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // Every case reuses the same file name, overwriting the previous carrier.
        const std::string path = dir.file("carrier");
        test::writeFile(path, c.bytes);
        const auto found = findSampleUnits(path, c.kind);
        // ASSERT ends the test at the first case whose presence differs, because the field checks
        // below dereference the optional.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
        if (!found)
            continue;
        EXPECT_EQ(found->start, c.expected->start) << c.name;
        EXPECT_EQ(found->runStride, c.expected->runStride) << c.name;
        EXPECT_EQ(found->runs, c.expected->runs) << c.name;
        EXPECT_EQ(found->groupsPerRun, c.expected->groupsPerRun) << c.name;
        EXPECT_EQ(found->groupBytes, c.expected->groupBytes) << c.name;
        EXPECT_EQ(found->unitsPerGroup, c.expected->unitsPerGroup) << c.name;
    }
}

TEST(SampleRegion, UnitsMapToColourBytesOnly)
{
    // 5 pixels of 24 bits: 15 colour bytes and 1 byte of padding per row.
    const SampleUnits layout{54, 16, 2, 5, 3, 3};
    // Units are runs × groups per run × units per group: 2 × 5 × 3 = 30.
    EXPECT_EQ(layout.units(), 30u);
    EXPECT_EQ(layout.offsetOf(0), 54);
    // Unit 14 is the last colour byte of row 0, at 54 + 14; unit 15 starts row 1, at 54 + 16.
    EXPECT_EQ(layout.offsetOf(14), 68);
    EXPECT_EQ(layout.offsetOf(15), 70) << "the row's padding byte is skipped";
    const SampleUnits alpha{54, 40, 1, 10, 4, 3};
    EXPECT_EQ(alpha.offsetOf(2), 56);
    // Unit 3 is the first byte of group 1: 54 + 4 = 58.
    EXPECT_EQ(alpha.offsetOf(3), 58) << "the alpha byte is skipped";
    const SampleUnits sound{44, 4000, 1, 2000, 2, 1};
    // Groups are two bytes with one unit each, so unit 7 sits at 44 + 7 × 2.
    EXPECT_EQ(sound.offsetOf(7), 58) << "the low byte of sample 7";
}

} // namespace
} // namespace velmoran
