// Proves that a carrier written as earlier programs wrote it (the frame from the kind's fixed
// offset on, the filler to the end of the file, whatever the headers say) still restores now
// that hiding follows the carrier's own headers: reading tries the samples the headers name,
// then the fixed offset.

#include "CarrierIdentification.h"
#include "FileChecks.h"
#include "HeaderReader.h"
#include "HideJobs.h"
#include "InputChecks.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "UnhideJobs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmoran::test {
namespace {

struct FixedOffsetCase {
    const char* file;
    CarrierKind kind;
    int bits;
    std::int64_t fixedOffset;
    std::int64_t samplesStart; // where the headers place the samples, later than the fixed offset or not
    const char* password;      // empty: written without one
    // False where the frame reads the same in both places (the runs start at the fixed
    // offset and the frame does not reach a gap between them).
    bool foundAtFixedOffset;
};

void PrintTo(const FixedOffsetCase& c, std::ostream* os)
{
    *os << c.file << (c.password[0] ? " with a password" : " without a password");
}

const FixedOffsetCase kCases[] = {
    {"v5-24bit.bmp", CarrierKind::Bitmap, 24, 64, 138, "Secret5", true},
    {"v5-24bit.bmp", CarrierKind::Bitmap, 24, 64, 138, "", true},
    {"wav-24bit-mono.wav", CarrierKind::Wav, 24, 64, 80, "Secret5", true},
    {"wav-16bit-list.wav", CarrierKind::Wav, 16, 64, 64, "Secret5", false},
    // The first sound block's samples end at 698: the frame runs over the next block's header.
    {"voc-8bit-blocks.voc", CarrierKind::Voc, 8, 48, 48, "", true},
};

class FixedOffsetCarrier : public testing::TestWithParam<FixedOffsetCase> {};

TEST_P(FixedOffsetCarrier, StillRestores)
{
    const FixedOffsetCase& c = GetParam();
    TempDir dir;
    const std::string carrier = dir.file(c.file);
    const auto original = readFile(madeCarrierPath(c.file));
    writeFile(carrier, original);
    const std::string data = dir.file("plan.txt");
    const auto dataBytes = mixedData(120, 3);
    writeFile(data, dataBytes);
    const std::string password = c.password;

    // The state earlier programs hid with: the fixed offset, the file's length, no sample runs.
    RecordingServices ui;
    JobState old;
    old.doHide = true;
    old.doEncrypt = !password.empty();
    old.carrierKind = c.kind;
    old.carrierBits = static_cast<std::uint8_t>(c.bits);
    old.carrierHeaderSize = c.fixedOffset;
    old.carrierSize = static_cast<std::int64_t>(original.size());
    old.carrierPath = carrier;
    old.dataPath = data;
    old.dataFileName = "plan.txt";
    old.originalSize = static_cast<std::int64_t>(dataBytes.size());
    old.password = password;
    ASSERT_EQ(hideInBinaryCarrier(hideRequestFor(old), old.cipher, ui), JobResult::Done);
    const auto hidden = readFile(carrier);
    ASSERT_NE(hidden, original);
    if (c.samplesStart > c.fixedOffset) {
        EXPECT_FALSE(std::equal(hidden.begin() + c.fixedOffset, hidden.begin() + c.samplesStart,
                                original.begin() + c.fixedOffset))
            << "the frame starts at the fixed offset, inside the headers";
    }

    // Unhiding as the pages do it today.
    JobState state;
    state.carrierPath = carrier;
    ASSERT_TRUE(identifyAndHandleCarrierFile(state, ui, true));
    ASSERT_EQ(probePasswordNeed(state), msg::kNone);
    EXPECT_EQ(state.doEncrypt, !password.empty());
    ASSERT_EQ(readHiddenHeader(state, password), HiddenHeaderOutcome::Done);
    EXPECT_EQ(state.frameAtFixedOffset, c.foundAtFixedOffset);
    EXPECT_EQ(state.dataPath, "plan.txt");
    state.dataPath = dir.file("back.txt");
    ASSERT_EQ(unhideFromBinaryCarrier(state, ui), JobResult::Done);
    EXPECT_EQ(readFile(dir.file("back.txt")), dataBytes);
}

INSTANTIATE_TEST_SUITE_P(MadeCarriers, FixedOffsetCarrier, testing::ValuesIn(kCases));

} // namespace
} // namespace velmoran::test
