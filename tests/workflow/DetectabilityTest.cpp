// What the detectability check tells about carriers that the hide job wrote, and the
// lowest-bit picture the wizard shows.

#include "Detectability.h"
#include "HideCarrier.h"
#include "JobSequences.h"
#include "Paths.h"
#include "RecordingServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using test::RecordingServices;
using test::TempDir;

std::string photo(const std::string& name)
{
    return std::string(VELMORAN_PHOTOS_DIR) + "/" + name + ".bmp";
}

// Hides `data` in `carrier` as both front ends do after the carrier pages: identified,
// then the hide sequence; without a password.
bool hideInto(const std::string& carrier, const std::string& data)
{
    JobState state;
    state.doHide = true;
    state.carrierPath = carrier;
    state.carrierFileName = fileNameOf(carrier);
    state.dataPath = data;
    state.dataFileName = fileNameOf(data);
    state.originalSize = static_cast<std::int64_t>(fs::file_size(data));
    RecordingServices ui;
    return identifyHideCarrier(state, ui) && runHideJob(state, ui).jobDone;
}

TEST(Detectability, ACarrierWrittenTodayIsFlaggedItsPhotoIsNot)
{
    TempDir dir;
    const std::string data = dir.file("letter.bin");
    test::writeFile(data, test::mixedData(1000));
    for (const char* name : {"astronaut", "coffee", "moon"}) {
        SCOPED_TRACE(name);
        const std::string carrier = dir.file(std::string(name) + ".bmp");
        fs::copy_file(photo(name), carrier, fs::copy_options::overwrite_existing);
        const DetectabilityReport before = checkCarrierFile(carrier, 0, 0);
        ASSERT_TRUE(before.measured());
        EXPECT_FALSE(before.flagged());
        EXPECT_EQ(before.level, DetectLevel::NoSign);
        ASSERT_TRUE(hideInto(carrier, data));
        const DetectabilityReport after = checkCarrierFile(carrier, 0, 0);
        ASSERT_TRUE(after.flagged());
        // The filler reaches every sample a hide writes: the carrying channel looks fully used.
        const int channel = mostChangedChannel(before, after);
        EXPECT_EQ(after.channels[static_cast<std::size_t>(channel)].name, "green");
        EXPECT_GT(after.channels[static_cast<std::size_t>(channel)].spa, 0.85);
        const std::string line = detectabilityChangeLine(before, after);
        EXPECT_NE(line.find("would be flagged"), std::string::npos) << line;
        EXPECT_NE(line.find("in the green channel"), std::string::npos) << line;
        EXPECT_NE(line.find("\u2192"), std::string::npos) << line;
    }
}

TEST(Detectability, TextCarrierIsJudgedByItsTrailingBlanks)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "An ordinary line of prose, number " + std::to_string(i) + ".\r\n";
    const std::string carrier = dir.file("story.txt");
    test::writeFile(carrier, text);
    const std::string data = dir.file("note.bin");
    test::writeFile(data, test::mixedData(100));
    const DetectabilityReport before = checkCarrierFile(carrier, 0, 0);
    ASSERT_TRUE(before.measured());
    EXPECT_TRUE(before.text);
    EXPECT_EQ(before.level, DetectLevel::NoSign);
    ASSERT_TRUE(hideInto(carrier, data));
    const DetectabilityReport after = checkCarrierFile(carrier, 0, 0);
    EXPECT_TRUE(after.flagged());
    EXPECT_GT(after.linesWithTrailingWhitespace, 0);
}

// PNG and FLAC carriers are measured through their decoders: a picture's colour channels
// (never alpha), a sound's channels; after a hide the lowest bits of a whole channel look used.
TEST(Detectability, PngAndFlacSamplesAreMeasured)
{
    TempDir dir;
    const std::string picture = dir.file("picture.png"), sound = dir.file("sound.flac");
    fs::copy_file(test::vectorPath("pngsuite/basn6a16.png"), picture);
    fs::copy_file(std::string(VELMORAN_VECTORS_DIR) + "/../flac/stereo-16bit.flac", sound);

    const DetectabilityReport png = checkCarrierFile(picture, 0, 0);
    ASSERT_TRUE(png.measured());
    ASSERT_EQ(png.channels.size(), 3u);
    EXPECT_EQ(png.channels[0].name, "red");
    EXPECT_EQ(png.channels[2].name, "blue");
    EXPECT_EQ(png.channels[1].samples, 32u * 32u);

    const DetectabilityReport before = checkCarrierFile(sound, 0, 0);
    ASSERT_TRUE(before.measured());
    ASSERT_EQ(before.channels.size(), 2u);
    EXPECT_EQ(before.channels[0].name, "left");
    EXPECT_EQ(before.channels[1].samples, 12000u);
    const std::string data = dir.file("note.bin");
    test::writeFile(data, test::mixedData(500));
    ASSERT_TRUE(hideInto(sound, data));
    const DetectabilityReport after = checkCarrierFile(sound, 0, 0);
    ASSERT_TRUE(after.measured());
    const auto channel = static_cast<std::size_t>(mostChangedChannel(before, after));
    EXPECT_GT(after.channels[channel].spa, 0.85);
}

TEST(Detectability, FilesWithoutReadableSamples)
{
    TempDir dir;
    const std::string raw = dir.file("blob.dat");
    test::writeFile(raw, test::mixedData(4000));
    EXPECT_EQ(checkCarrierFile(raw, 0, 0).status, DetectStatus::Unsupported) << "no geometry given";
    const DetectabilityReport measured = checkCarrierFile(raw, 16, 100);
    ASSERT_TRUE(measured.measured());
    ASSERT_EQ(measured.channels.size(), 1u);
    EXPECT_EQ(measured.channels[0].samples, 1950u);
    EXPECT_EQ(checkCarrierFile(dir.file("missing.bmp"), 0, 0).status, DetectStatus::ReadFailed);
}

// A 3x2 picture stored bottom up; its green lowest bits spell a known pattern.
TEST(Detectability, LowestBitPictureIsUprightAndLeavesOutRowsAndColumns)
{
    std::vector<std::uint8_t> bmp(54 + 2 * 12, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bmp[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    // Stored first: the bottom row, green bits 1 0 1; then the top row, 0 1 1.
    const int bottom[] = {1, 0, 1}, top[] = {0, 1, 1};
    for (std::size_t x = 0; x < 3; ++x) {
        bmp[54 + x * 3 + 1] = static_cast<std::uint8_t>(100 + bottom[x]);
        bmp[54 + 12 + x * 3 + 1] = static_cast<std::uint8_t>(100 + top[x]);
    }
    TempDir dir;
    const std::string path = dir.file("tiny.bmp");
    test::writeFile(path, bmp);

    const LsbPicture full = lsbPlanePicture(path, CarrierKind::Bitmap, 24, 64, 1, 16);
    EXPECT_EQ(full.width, 3);
    EXPECT_EQ(full.height, 2);
    EXPECT_EQ(full.channel, "green");
    EXPECT_EQ(full.pixels, (std::vector<std::uint8_t>{0, 255, 255, 255, 0, 255}));

    // At most 2 pixels a side: every second row and column, starting with the first stored.
    const LsbPicture small = lsbPlanePicture(path, CarrierKind::Bitmap, 24, 64, 1, 2);
    EXPECT_EQ(small.width, 2);
    EXPECT_EQ(small.height, 1);
    EXPECT_EQ(small.pixels, (std::vector<std::uint8_t>{255, 255}));

    EXPECT_TRUE(lsbPlanePicture(path, CarrierKind::Wav, 16, 64, 0, 16).empty());
    EXPECT_TRUE(lsbPlanePicture(path, CarrierKind::Bitmap, 24, 64, 3, 16).empty());
}

} // namespace
} // namespace velmoran
