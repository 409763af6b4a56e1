// Proves that identifying the carrier to hide in keeps its date and time across a picture conversion when they are to
// be kept, and lets them change when they are not, and drops a compressed size measured before; and that the fit of
// the data in the carrier has three outcomes, a data file that cannot be read being no reason to call the carrier too
// small, and leaves the compressed size measured only when the data could be read; and that format 2 measures the
// compressed size that its job writes, behind the box of the carrier-size check.

#include "HideCarrier.h"
#include "../cli/CarrierFiles.h"
#include "Format2Constants.h"
#include "Format2Stream.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "StringTable.h"
#include "StrongFormat.h"
#include "TempDir.h"
#include "WorkflowFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace velmoran {
namespace {

namespace fs = std::filesystem;

struct KeepCase {
    const char* name;
    bool keepTimes;
    bool timesKept;
};

class IdentifyHideCarrier : public testing::TestWithParam<KeepCase> {};

TEST_P(IdentifyHideCarrier, ConvertedPicture)
{
    test::TempDir dir;
    const std::string carrier = dir.file("palette.bmp");
    test::writeFile(carrier, test::bmpFile(200, 200, 8));
    const auto oldTime = fs::last_write_time(carrier) - std::chrono::hours(24 * 100);
    fs::last_write_time(carrier, oldTime);

    JobState state;
    state.carrierPath = carrier;
    state.keepCarrierTimes = GetParam().keepTimes;
    test::RecordingServices ui;
    ui.answers = {Answer::Yes};
    ASSERT_TRUE(identifyHideCarrier(state, ui));
    ASSERT_EQ(ui.ids(), std::vector<MessageId>{msg::kAskConvert8BitBitmap});
    EXPECT_EQ(state.carrierBits, 24) << "converted";
    EXPECT_EQ(test::readFile(carrier)[28], 24);
    EXPECT_EQ(fs::last_write_time(carrier) == oldTime, GetParam().timesKept);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdentifyHideCarrier,
                         testing::Values(KeepCase{"Kept", true, true}, KeepCase{"Touched", false, false}),
                         [](const testing::TestParamInfo<KeepCase>& param) { return param.param.name; });

// The summary states the compressed size the fit check after identification measured; a
// route that measures nothing after it (format 2) must not find a figure from an earlier
// visit, perhaps of another data file.
TEST(IdentifyHideCarrierMeasure, DropsAnEarlierCompressedSize)
{
    test::TempDir dir;
    JobState state;
    state.carrierPath = dir.file("photo.bmp");
    test::writeFile(state.carrierPath, test::bmpFile(100, 100, 24));
    state.compressedSize = 400;
    test::RecordingServices ui;
    ASSERT_TRUE(identifyHideCarrier(state, ui));
    EXPECT_FALSE(state.compressedSize.has_value());
}

TEST(CarrierFit, FitsTooSmallOrDataUnreadable)
{
    test::TempDir dir;
    const std::string data = dir.file("note.bin");
    test::writeFile(data, test::mixedData(3000, 7));
    const std::string roomy = dir.file("roomy.raw"), tight = dir.file("tight.raw");
    test::writeRawCarrier(roomy, 54 + 8 * 4000);
    test::writeRawCarrier(tight, 54 + 8 * 100);
    test::RecordingServices ui;

    JobState state = test::rawHideState(roomy, data, "pw");
    EXPECT_EQ(checkCarrierFit(state, ui), CarrierFit::Fits);
    ASSERT_TRUE(state.compressedSize.has_value()) << "measured for the summary";
    EXPECT_GT(*state.compressedSize, 0);
    state = test::rawHideState(tight, data, "pw");
    EXPECT_EQ(checkCarrierFit(state, ui), CarrierFit::TooSmall);
    EXPECT_TRUE(state.compressedSize.has_value()) << "a carrier too small still has its data measured";
    // A data file that vanished leaves no figure behind, not even the one measured before.
    state.dataPath = dir.file("vanished.bin");
    EXPECT_EQ(checkCarrierFit(state, ui), CarrierFit::DataUnreadable);
    EXPECT_FALSE(state.compressedSize.has_value());

    state = test::rawHideState(tight, data, "pw");
    EXPECT_TRUE(measureCompressedSize(state, ui));
    ASSERT_TRUE(state.compressedSize.has_value());
    EXPECT_GT(*state.compressedSize, 0);
    state.dataPath = dir.file("vanished.bin");
    EXPECT_FALSE(measureCompressedSize(state, ui));
    EXPECT_FALSE(state.compressedSize.has_value());
    EXPECT_TRUE(ui.messages.empty()) << "measuring shows nothing; the job reports a file it cannot read";
}

// The summary of a format-2 run states the size that format 2's own compression gives: the
// ".vef" that the job then writes holds exactly that many compressed bytes, sealed.
TEST(MeasureCompressedSize, FormatTwoMeasuresWhatItsJobWrites)
{
    test::TempDir dir;
    const std::string data = dir.file("notes.txt");
    std::string text;
    for (int line = 0; text.size() < 300000; ++line)
        text += "line " + std::to_string(line * 7919 % 10007) + " of the notes\n";
    test::writeFile(data, text);
    JobState state;
    state.doEncrypt = true;
    state.frameFormat = 2;
    state.password = "correct horse";
    state.dataPath = data;
    state.dataFileName = "notes.txt";
    state.originalSize = static_cast<std::int64_t>(text.size());
    state.carrierPath = dir.file("notes.txt.vef");
    test::RecordingServices ui;
    ASSERT_TRUE(measureCompressedSize(state, ui));
    ASSERT_TRUE(state.compressedSize.has_value());
    const auto compressed = static_cast<std::uint64_t>(*state.compressedSize);
    EXPECT_LT(compressed, text.size() / 3) << "the text compresses";

    ASSERT_EQ(runStrongHideJob(state, ui), JobResult::Done) << ui.messages.size();
    EXPECT_EQ(fs::file_size(state.carrierPath),
              format2::kVefHeaderBytes + format2::kPrefixBytes + format2::sealedBodyLength(compressed));

    // The carrier page's check measures the same way, behind the box of the carrier-size
    // check, and leaves the figure for the summary.
    state.compressedSize.reset();
    state.doHide = true;
    state.carrierKind = CarrierKind::Text;
    test::RecordingServices checkUi;
    EXPECT_EQ(checkStrongCarrier(state, checkUi), msg::kNone);
    EXPECT_EQ(checkUi.pleaseWaitTexts, std::vector<std::string>{loadString(msg::kCheckingCarrierSize)});
    EXPECT_FALSE(checkUi.pleaseWaitOpen);
    ASSERT_TRUE(state.compressedSize.has_value());
    EXPECT_EQ(static_cast<std::uint64_t>(*state.compressedSize), compressed);
}

} // namespace
} // namespace velmoran
