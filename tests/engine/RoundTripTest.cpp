// Proves that every carrier kind gives back exactly what was hidden in it, at the sizes
// around the chunk boundaries, with and without a password, that hiding changes nothing
// in a carrier but the lowest bit of each sample's first byte, and that the byte count a
// job reports beside its percentage counts what the percentage counts.
#include "Capacity.h"
#include "EngineHarness.h"
#include "Progress.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <tuple>

using namespace velmoran;
using namespace velmoran::test;

namespace {

// Pairs the readable name used in test names and failure output with the carrier settings passed
// to the hide and unhide jobs.
struct KindCase {
    const char* name;
    Carrier carrier;
};

// The encrypted-file and text kinds carry zeros in both numeric fields; the test below reads those
// fields only for the sample kinds (bitmap, VOC, WAV), when it sizes the carrier and checks its
// bytes.
const KindCase kKinds[] = {
    {"Vef", {CarrierKind::EncryptedFile, 0, 0}}, {"Bitmap24", {CarrierKind::Bitmap, 24, 64}},
    {"Voc8", {CarrierKind::Voc, 8, 48}},         {"Wav16", {CarrierKind::Wav, 16, 64}},
    {"Bitmap32", {CarrierKind::Bitmap, 32, 68}}, {"Text", {CarrierKind::Text, 0, 0}},
};

// Lets gtest print a case by its name rather than as raw struct bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

// The sizes 9999, 10000 and 10001 sit one under, on and one over 10000, and 20000 is exactly twice
// it.
const std::size_t kSizes[] = {1, 9999, 10000, 10001, 20000, 25000};

// Fills a carrier with repeatable bytes. Byte k is the low 8 bits of (k * 7919) >> 3. For k = 1
// this is 989, stored as 221; for k = 2 it is 1979, stored as 187.
std::vector<std::uint8_t> sampleCarrier(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t k = 0; k < length; ++k)
        bytes[k] = static_cast<std::uint8_t>((k * 7919) >> 3);
    return bytes;
}

// Builds one line per count, each ending in CR LF; the text check below relies on that two-byte
// ending.
std::string textCarrier(std::size_t lines)
{
    std::ostringstream text;
    for (std::size_t k = 0; k < lines; ++k)
        text << "Line " << k << " of a plain letter, with some words in it.\r\n";
    return text.str();
}

// Splits after every LF and keeps the terminator on each line. Unterminated trailing bytes become
// a last line. Empty input gives no lines.
std::vector<std::string> linesOf(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string current;
    for (const auto b : bytes) {
        current.push_back(static_cast<char>(b));
        if (b == '\n') {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// Every percentage a job reported is the share of the bytes it reported beside it in the
// bytes it reported at the end: a progress line's byte column and its bar agree.
void expectProgressAgrees(const RecordingServices& ui, const char* job)
{
    ASSERT_FALSE(ui.progress.empty()) << job;
    // Percentages and byte counts are parallel lists, one entry of each per report, so they must
    // have the same length.
    ASSERT_EQ(ui.progress.size(), ui.progressBytes.size());
    // The last reported byte count is the job's total, and each earlier percentage is recomputed
    // from its own byte count against it.
    const std::uint64_t total = ui.progressBytes.back();
    EXPECT_GT(total, 0u) << job;
    EXPECT_EQ(ui.progress.back(), 100) << job;
    for (std::size_t k = 0; k < ui.progress.size(); ++k)
        ASSERT_EQ(ui.progress[k], percentOf(ui.progressBytes[k], total))
            << job << " report " << k << " of " << ui.progress.size();
}

using RoundTripCase = std::tuple<KindCase, std::size_t, bool>;

// Every kind at every size, with and without a password; a ".vef" is written only with one.
std::vector<RoundTripCase> roundTripCases()
{
    // With 6 kinds, 6 sizes and 2 password settings this yields 72 combinations, less the 6
    // password-less encrypted-file ones, for 66 cases.
    std::vector<RoundTripCase> cases;
    for (const auto& kind : kKinds)
        for (const auto size : kSizes)
            for (const bool withPassword : {true, false})
                if (withPassword || kind.carrier.kind != CarrierKind::EncryptedFile)
                    cases.emplace_back(kind, size, withPassword);
    return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, RestoresTheDataAndTouchesOnlyTheLowestBits)
{
    const auto& [kind, size, withPassword] = GetParam();
    // The empty string stands for running the job without a password.
    const std::string password = withPassword ? "correct horse" : "";
    TempDir dir;
    const std::string dataPath = dir.file("report.dat");
    const auto data = mixedData(size, static_cast<std::uint32_t>(size));
    writeFile(dataPath, data);

    RecordingServices ui;
    const auto measure = measurePayload(dataPath, "report.dat", ui);
    ASSERT_TRUE(measure);
    // The frame length is the number of bytes the carrier must hold, and both carrier sizes below
    // are derived from it.
    const auto frameBytes = static_cast<std::size_t>(measure->frameLength);

    const std::string carrierPath = dir.file("carrier");
    std::vector<std::uint8_t> before;
    if (kind.carrier.kind == CarrierKind::Text) {
        // One line per frame byte plus 40 spare lines; the check below expects exactly the first
        // frameBytes lines to change.
        const std::string text = textCarrier(frameBytes + 40);
        before.assign(text.begin(), text.end());
        writeFile(carrierPath, before);
    } else if (kind.carrier.kind != CarrierKind::EncryptedFile) {
        // Each frame byte takes 8 samples of bits/8 bytes, which is bits bytes in all. For a
        // 100-byte frame in Bitmap24 that is 2400 bytes, plus the header and 1234 spare bytes.
        before = sampleCarrier(static_cast<std::size_t>(kind.carrier.headerSize) +
                               frameBytes * static_cast<std::size_t>(kind.carrier.bits) + 1234);
        writeFile(carrierPath, before);
    }

    ASSERT_EQ(runHide(kind.carrier, carrierPath, dataPath, password, ui), JobResult::Done) << ::testing::PrintToString(ui.ids());
    ASSERT_TRUE(ui.messages.empty());
    expectProgressAgrees(ui, "hide");
    // The same recorder is used for unhide, so the hide reports are cleared first; otherwise the
    // unhide check would mix both jobs' byte counts.
    ui.progress.clear();
    ui.progressBytes.clear();
    const auto after = readFile(carrierPath);

    if (kind.carrier.kind == CarrierKind::Text) {
        const auto oldLines = linesOf(before);
        const auto newLines = linesOf(after);
        // Hiding must add characters within lines, never add or drop a line.
        ASSERT_EQ(newLines.size(), oldLines.size());
        for (std::size_t k = 0; k < newLines.size(); ++k) {
            const std::string& o = oldLines[k];
            const std::string& n = newLines[k];
            // Each of the first frameBytes lines carries one hidden byte.
            if (k < frameBytes) {
                // The old text, then 8 tabs and spaces, then CR LF.
                ASSERT_EQ(n.size(), o.size() + 8) << "line " << k;
                // Compares everything before the CR LF, which textCarrier puts at the end of every
                // line.
                ASSERT_EQ(n.substr(0, o.size() - 2), o.substr(0, o.size() - 2)) << "line " << k;
                // Counting from where the old CR LF stood, the first character that is neither tab
                // nor space must be the new CR. This proves all 8 inserted characters are tabs or
                // spaces.
                ASSERT_EQ(n.find_first_not_of("\t ", o.size() - 2), n.size() - 2) << "line " << k;
                ASSERT_EQ(n.substr(n.size() - 2), "\r\n");
            } else {
                // Lines past the frame stay byte-identical.
                ASSERT_EQ(n, o) << "line " << k;
            }
        }
    } else if (kind.carrier.kind != CarrierKind::EncryptedFile) {
        ASSERT_EQ(after.size(), before.size());
        const auto header = static_cast<std::size_t>(kind.carrier.headerSize);
        // Bytes per sample: 3 for 24 bits, 4 for 32, 2 for 16 and 1 for 8.
        const auto stride = static_cast<std::size_t>(kind.carrier.bits / 8);
        for (std::size_t k = 0; k < after.size(); ++k) {
            // Only the first byte of each sample after the header may change. With a header of 64
            // and a stride of 3, bytes 64, 67, 70 and so on may differ in bit 0. Bytes 0 to 63, 65
            // and 66 must match in full.
            const bool sampleStart = k >= header && (k - header) % stride == 0;
            const std::uint8_t mask = sampleStart ? 0xFE : 0xFF;
            ASSERT_EQ(after[k] & mask, before[k] & mask) << "byte " << k;
        }
    }

    const std::string out = dir.file("restored.dat");
    // Runs on the carrier file as hide left it, with the same password.
    const auto result = runUnhide(kind.carrier, carrierPath, out, password, ui);
    ASSERT_TRUE(result.headerRead);
    EXPECT_EQ(result.recordedName, "report.dat");
    // The header must record the original data length, not the carrier's or frame's.
    EXPECT_EQ(result.recordedSize, static_cast<std::int64_t>(size));
    ASSERT_TRUE(result.restored) << ::testing::PrintToString(ui.ids());
    EXPECT_EQ(readFile(out), data);
    expectProgressAgrees(ui, "unhide");
}

// Names each instance from its kind, size and password flag, for example Bitmap24_10000_password.
INSTANTIATE_TEST_SUITE_P(AllKinds, RoundTrip,
                         ::testing::ValuesIn(roundTripCases()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::to_string(std::get<1>(p.param)) +
                                    (std::get<2>(p.param) ? "_password" : "_nopassword");
                         });

} // namespace
