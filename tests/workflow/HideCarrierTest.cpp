// Proves that identifying the carrier to hide in keeps its date and time across a picture conversion when they are to
// be kept, and lets them change when they are not; and that the fit of the data in the carrier has three outcomes, a
// data file that cannot be read being no reason to call the carrier too small.

#include "HideCarrier.h"
#include "../cli/CarrierFiles.h"
#include "MessageIds.h"
#include "WorkflowFixtures.h"
#include "RecordingServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace velmoran {
namespace {

namespace fs = std::filesystem;

struct KeepCase {
    const char* name;
    int keepTimes;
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
                         testing::Values(KeepCase{"Kept", 1, true}, KeepCase{"Touched", 0, false}),
                         [](const testing::TestParamInfo<KeepCase>& param) { return param.param.name; });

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
    EXPECT_GT(state.compressedSize, 0) << "measured for the summary";
    state = test::rawHideState(tight, data, "pw");
    EXPECT_EQ(checkCarrierFit(state, ui), CarrierFit::TooSmall);
    state.dataPath = dir.file("vanished.bin");
    EXPECT_EQ(checkCarrierFit(state, ui), CarrierFit::DataUnreadable);
    EXPECT_EQ(state.compressedSize, 0);

    state = test::rawHideState(tight, data, "pw");
    EXPECT_TRUE(measureCompressedSize(state, ui));
    EXPECT_GT(state.compressedSize, 0);
    state.dataPath = dir.file("vanished.bin");
    EXPECT_FALSE(measureCompressedSize(state, ui));
    EXPECT_EQ(state.compressedSize, 0);
    EXPECT_TRUE(ui.messages.empty()) << "measuring shows nothing; the job reports a file it cannot read";
}

} // namespace
} // namespace velmoran
