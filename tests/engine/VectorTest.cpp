// Proves that the jobs write the published ".vef" files and carriers byte for byte,
// and read every one of them back to the published data.
#include "EngineHarness.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmoran;
using namespace velmoran::test;

namespace {

const Carrier kVef{CarrierKind::EncryptedFile, 0, 0};
const Carrier kBitmap24{CarrierKind::Bitmap, 24, 64};
const Carrier kWave16{CarrierKind::Wav, 16, 64};
const Carrier kText{CarrierKind::Text, 0, 0};

// One published sample. Hide must produce carrierAfter exactly, and unhide must read carrierAfter
// back to the data.
struct VectorCase {
    const char* name;
    Carrier carrier;
    const char* carrierBefore; // nullptr: the job creates the file
    const char* carrierAfter;
    // Used as the data file's name when hiding, and expected back as the name recorded in the
    // carrier.
    const char* dataName;
    std::string data;          // empty: the published pattern file
    const char* password;
};

void PrintTo(const VectorCase& c, std::ostream* os)
{
    *os << c.name;
}

class PublishedVector : public ::testing::TestWithParam<VectorCase> {};

// Cases with empty data stand for the contents of the published pattern-25000.bin file.
std::vector<std::uint8_t> dataOf(const VectorCase& c)
{
    return c.data.empty() ? readFile(vectorPath("pattern-25000.bin"))
                          : std::vector<std::uint8_t>(c.data.begin(), c.data.end());
}

TEST_P(PublishedVector, HideWritesItByteForByte)
{
    const auto& c = GetParam();
    TempDir dir;
    // The data is written under its published name because that name ends up inside the output
    // that is compared.
    const std::string data = dir.file(c.dataName);
    writeFile(data, dataOf(c));
    const std::string carrier = dir.file("carrier");
    // Without a starting carrier the path does not exist before the job runs.
    if (c.carrierBefore != nullptr)
        std::filesystem::copy_file(vectorPath(c.carrierBefore), carrier);
    RecordingServices ui;
    ASSERT_EQ(runHide(c.carrier, carrier, data, c.password, ui), JobResult::Done) << ::testing::PrintToString(ui.ids());
    EXPECT_TRUE(ui.messages.empty());
    // A whole-file comparison, including password-protected files, so hide's output must be fully
    // determined by the carrier, data, name and password.
    EXPECT_EQ(readFile(carrier), readFile(vectorPath(c.carrierAfter)));
    EXPECT_EQ(ui.progress.back(), 100);
}

TEST_P(PublishedVector, UnhideRestoresTheData)
{
    const auto& c = GetParam();
    TempDir dir;
    RecordingServices ui;
    const std::string out = dir.file("restored");
    // Reads the published file directly, so this test does not depend on hide working.
    const auto result = runUnhide(c.carrier, vectorPath(c.carrierAfter), out, c.password, ui);
    ASSERT_TRUE(result.headerRead);
    EXPECT_EQ(result.recordedName, c.dataName);
    ASSERT_TRUE(result.restored) << ::testing::PrintToString(ui.ids());
    EXPECT_EQ(readFile(out), dataOf(c));
}

// The two encrypted-file cases share the password Secret5, the sound and letter cases use none,
// and the picture case hides the 25000-byte pattern.
INSTANTIATE_TEST_SUITE_P(
    Files, PublishedVector,
    ::testing::Values(VectorCase{"OneByteVef", kVef, nullptr, "a.txt.vef", "a.txt", "A", "Secret5"},
                      VectorCase{"PatternVef", kVef, nullptr, "pattern-25000.bin.vef", "pattern-25000.bin", "",
                                 "Secret5"},
                      VectorCase{"Picture24", kBitmap24, "picture-24bit.bmp", "picture-24bit-with-pattern.bmp",
                                 "pattern-25000.bin", "", "Secret5"},
                      VectorCase{"Sound16", kWave16, "sound-16bit.wav", "sound-16bit-with-hello.wav", "hello.txt",
                                 "hello, world\n", ""},
                      VectorCase{"Letter", kText, "letter.txt", "letter-with-hi.txt", "hi.txt", "hi", ""}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
