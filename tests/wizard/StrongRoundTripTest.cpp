// Proves that a file hidden through the wizard with strong protection (format 2) in a picture or a sound of each kind
// that takes it, PNG and FLAC among them, comes back byte for byte through the wizard's unhide route in a later run,
// which finds format 2 by itself; and that the carrier is still a picture or sound of its kind whose samples all read
// back, none changed by more than one.
#include "UnhideHarness.h"

#include "../cli/CarrierFiles.h"
#include "MessageIds.h"
#include "SampleStream.h"
#include "StringTable.h"

#include <QLabel>

#include <cstdlib>
#include <iterator>

namespace velmoran::test {
namespace {

constexpr const char* kPassword = "violet ladder";

struct StrongCase {
    const char* name;
    const char* fileName;
    std::vector<std::uint8_t> (*make)();
    CarrierKind kind;
    // The frame takes more than a tenth of the carrier's usable samples: hidden with a warning.
    bool largeShare;
};

void PrintTo(const StrongCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every sample of a PNG or FLAC carrier, decoded by the carrier's own reader; the test
// fails when the file does not decode to its end.
std::vector<std::int32_t> decodedSamples(CarrierKind kind, const std::string& path)
{
    std::vector<std::int32_t> samples;
    std::string error;
    const std::unique_ptr<SampleReader> reader = openSampleReader(kind, path, error);
    EXPECT_NE(reader, nullptr) << path << ": " << error;
    if (!reader)
        return samples;
    std::int32_t piece[4096];
    while (const std::size_t got = reader->read(piece, std::size(piece)))
        samples.insert(samples.end(), piece, piece + got);
    EXPECT_EQ(reader->error(), "") << path;
    return samples;
}

class StrongRoundTrip : public UnhideTest, public ::testing::WithParamInterface<StrongCase> {
protected:
    // From the start page to the finish page of a hide with the strong-protection box ticked.
    void hideThroughTheWizard(const std::string& carrier)
    {
        toDataFile();
        fillDataFile(dataPath, true, true);
        next();
        fillPassword(kPassword, kPassword);
        setChecked("strongBox", true);
        next();
        ASSERT_EQ(active(), page::kCarrier);
        fillCarrier(carrier);
        next();
        ASSERT_EQ(active(), page::kHideSummary);
        next();
        ASSERT_EQ(active(), page::kHideProgress);
        next();
        ASSERT_EQ(active(), page::kHideFinish);
        EXPECT_EQ(control<QLabel>("messageLabel")->text().toStdString(), loadString(msg::kHideFinished));
    }
};

TEST_P(StrongRoundTrip, HideAndUnhideThroughTheWizard)
{
    const StrongCase& c = GetParam();
    // Under a tenth of the picture's usable samples, and small enough for the short sound.
    data = mixedData(1000, 3);
    writeFile(dataPath, data);
    const std::string carrier = dir.file(c.fileName);
    const std::vector<std::uint8_t> original = c.make();
    writeFile(carrier, original);
    const bool encoded = isEncodedCarrier(c.kind);
    const std::vector<std::int32_t> samplesBefore =
        encoded ? decodedSamples(c.kind, carrier) : std::vector<std::int32_t>{};

    hideThroughTheWizard(carrier);
    EXPECT_EQ(messageIds(),
              c.largeShare ? std::vector<MessageId>{msg::kStrongFormatLargeShare} : std::vector<MessageId>{});
    const std::vector<std::uint8_t> hidden = readFile(carrier);
    EXPECT_NE(hidden, original);
    EXPECT_EQ(identified(carrier).kind, c.kind);
    if (encoded) {
        const std::vector<std::int32_t> samplesAfter = decodedSamples(c.kind, carrier);
        ASSERT_EQ(samplesAfter.size(), samplesBefore.size());
        std::size_t changed = 0;
        for (std::size_t k = 0; k < samplesAfter.size(); ++k) {
            ASSERT_LE(std::abs(samplesAfter[k] - samplesBefore[k]), 1) << "sample " << k;
            changed += samplesAfter[k] != samplesBefore[k] ? 1 : 0;
        }
        EXPECT_GT(changed, 0u);
    }

    // The user starts the program again to get the file back; nothing says which format it is.
    relaunch();
    toRestoreName(carrier, kPassword);
    EXPECT_EQ(state().frameFormat, 2);
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), dir.file("report.doc"));
    next();
    ASSERT_EQ(active(), page::kUnhideSummary);
    next();
    ASSERT_EQ(active(), page::kUnhideProgress);
    next();
    ASSERT_EQ(active(), page::kUnhideFinish);
    EXPECT_TRUE(messageIds().empty()) << testing::PrintToString(messageIds());
    EXPECT_EQ(control<QLabel>("messageLabel")->text().toStdString(), loadString(msg::kUnhideFinished));
    EXPECT_EQ(readFile(dir.file("report.doc")), data);
    EXPECT_EQ(readFile(carrier), hidden) << "the carrier is only read";
}

const StrongCase kCases[] = {
    {"Bitmap24", "photo.bmp", [] { return bmp24(400, 400); }, CarrierKind::Bitmap, false},
    {"Wav", "sound.wav", [] { return wavFile(300000); }, CarrierKind::Wav, false},
    {"Png", "logo.png", [] { return readFile(vectorPath("pngsuite/PngSuite.png")); }, CarrierKind::Png, false},
    // The sound lasts a second and a half: the frame's fixed part alone is more than a tenth of it.
    {"Flac", "tone.flac", [] { return flacFile("stereo-16bit.flac"); }, CarrierKind::Flac, true},
};

INSTANTIATE_TEST_SUITE_P(Carriers, StrongRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrongCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace velmoran::test
