// Proves that the capacity check counts the frame exactly, so that a carrier it accepts
// always holds the whole frame and one byte less is refused.
#include "Capacity.h"
#include "EngineHarness.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace velmoran;
using namespace velmoran::test;

namespace {

JobState sampleState(std::int64_t size, std::int64_t header, int bits)
{
    JobState state;
    state.carrierKind = CarrierKind::Wav;
    state.carrierSize = size;
    state.carrierHeaderSize = header;
    state.carrierBits = static_cast<std::uint8_t>(bits);
    return state;
}

TEST(Capacity, FrameBytesACarrierOffers)
{
    EXPECT_EQ(carrierCapacity(sampleState(2400087, 64, 24)), 100000); // the remainder does not count
    EXPECT_EQ(carrierCapacity(sampleState(1088 + 8 * 50, 1088, 8)), 50);
    EXPECT_EQ(carrierCapacity(sampleState(64, 64, 24)), 0);
    EXPECT_EQ(carrierCapacity(sampleState(50, 262208, 16)), 0); // header beyond the end: nothing, not negative
    JobState text;
    text.carrierKind = CarrierKind::Text;
    text.carrierSize = 300;
    EXPECT_EQ(carrierCapacity(text), 300);
}

TEST(Capacity, MeasuresEveryBlockTheCarrierJobsWrite)
{
    TempDir dir;
    const auto data = mixedData(20000);
    writeFile(dir.file("d.bin"), data);
    // Independently: compress() per 10000-byte chunk, plus the empty chunk after a
    // length that is a multiple of 10000.
    std::int64_t total = 0;
    for (std::size_t at = 0; at <= data.size(); at += 10000) {
        const std::size_t n = std::min<std::size_t>(10000, data.size() - at);
        std::vector<std::uint8_t> out(10500);
        uLongf length = out.size();
        ASSERT_EQ(compress(out.data(), &length, data.data() + at, static_cast<uLong>(n)), Z_OK);
        total += static_cast<std::int64_t>(length);
    }
    RecordingServices ui;
    const auto measure = measurePayload(dir.file("d.bin"), "d.bin", ui);
    ASSERT_TRUE(measure);
    EXPECT_EQ(measure->compressedSize, total);
    EXPECT_EQ(measure->frameLength, 1 + 6 + 4 + 3 * 2 + total);
    EXPECT_EQ(ui.pumps, 3);
}

TEST(Capacity, ACarrierThatPassesHoldsTheWholeFrame)
{
    // Several blocks and a long folder name: the looser count of the path length plus 5
    // would pass carriers that end inside the frame.
    TempDir dir;
    const std::string folder = dir.file("a-folder-with-a-rather-long-name");
    std::filesystem::create_directory(folder);
    const std::string data = folder + "/d.bin";
    writeFile(data, mixedData(35000));
    RecordingServices ui;
    const auto measure = measurePayload(data, "d.bin", ui);
    ASSERT_TRUE(measure);

    for (const std::int64_t spare : {0, -1}) {
        const std::string carrier = dir.file("c.wav");
        const auto length = static_cast<std::size_t>(64 + 16 * (measure->frameLength + spare));
        writeFile(carrier, std::vector<std::uint8_t>(length, 0x80));
        JobState state = sampleState(static_cast<std::int64_t>(std::filesystem::file_size(carrier)), 64, 16);
        state.dataPath = data;
        state.dataFileName = "d.bin";
        const bool tooSmall = carrierCapacity(state) < measure->frameLength;
        EXPECT_EQ(tooSmall, spare < 0) << spare;
        RecordingServices jobUi;
        const JobResult result = runHide({CarrierKind::Wav, 16, 64}, carrier, data, "pw", jobUi);
        EXPECT_EQ(result, tooSmall ? JobResult::Failed : JobResult::Done) << spare;
        if (tooSmall) {
            EXPECT_EQ(jobUi.ids(), std::vector<MessageId>{msg::kCarrierEndsBeforeFrame});
        }
    }
}

} // namespace
