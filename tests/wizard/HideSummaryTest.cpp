// Proves the hide summary's compression figure, its carrier descriptions and its warnings, including the cases where
// the plain formula would divide by zero.
#include "HideSummary.h"

#include <gtest/gtest.h>

namespace velmoran::test {
namespace {

// One row of the table: the original size, a compressed size that may be unmeasured (nullopt), and
// the whole percentage that compressionPercent must return for that pair.
struct PercentCase {
    std::int64_t original;
    std::optional<std::int64_t> compressed;
    std::int64_t percent;
};

// GoogleTest finds this PrintTo through argument-dependent lookup and uses it to name a failing
// row, so an unmeasured row reads "1000/unmeasured gives 0" rather than as raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os)
{
    *os << c.original << "/" << (c.compressed ? std::to_string(*c.compressed) : "unmeasured") << " gives " << c.percent;
}

class PercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTest, TruncatesAsTheSummarySays)
{
    // A result can be negative: the row 100 to 109 grew by 9 bytes and must give -9, so nothing
    // clamps it at zero.
    EXPECT_EQ(compressionPercent(GetParam().original, GetParam().compressed), GetParam().percent);
}

// Three rows have no usable ratio (unmeasured, compressed to 0, and 1 byte grown to 200), and each
// must read 0 rather than fail. The row 4294967295 to 1000 checks a size at the top of the
// unsigned 32-bit range, where the saving still reads 100.
INSTANTIATE_TEST_SUITE_P(Cases, PercentTest,
                         ::testing::Values(PercentCase{1000, 400, 60}, PercentCase{100, 109, -9},
                                           PercentCase{1000, std::nullopt, 0}, // not measured
                                           PercentCase{1000, 0, 0},            // would divide by zero
                                           PercentCase{1, 200, 0},             // ratio 0
                                           PercentCase{4294967295LL, 1000, 100}, PercentCase{30000000, 15000000, 50}));

// This is the baseline job: hide with encryption and wipe, no backup, 1000 bytes compressed to
// 400, into a 24-bit bitmap. Each test changes only the fields it is about.
JobState hideState()
{
    JobState s;
    s.doHide = true;
    s.doEncrypt = true;
    s.doWipe = true;
    s.doBackup = false;
    s.dataFileName = "report.doc";
    s.carrierFileName = "photo.bmp";
    s.originalSize = 1000;
    s.compressedSize = 400;
    s.carrierKind = CarrierKind::Bitmap;
    s.carrierBits = 24;
    return s;
}

TEST(HideSummaryTest, CompressedHideIntoABitmap)
{
    // Encryption and wipe are both on, so the only warning line left is the one saying the carrier
    // will not be backed up.
    EXPECT_EQ(composeHideSummary(hideState()),
              "Velmoran will hide the file 'report.doc' (original size of 1000 bytes, now 400 bytes, compressed by "
              "60%) inside the BMP/DIB file (Bitmap, 24 Bits) 'photo.bmp'.\n\n"
              "- The carrier file will NOT be backed up.\n"
              "\nClick 'Next' to start the process or 'Cancel' to abort.");
}

TEST(HideSummaryTest, UnmeasuredCompressedSizeReadsAsNotCompressed)
{
    JobState s = hideState();
    // An emptied compressedSize counts as unmeasured: the summary then gives one size and says
    // "could not be compressed". rfind with position 0 matches only at the start, so it checks a
    // prefix.
    s.compressedSize.reset();
    EXPECT_EQ(composeHideSummary(s).rfind("Velmoran will hide the file 'report.doc' (size of 1000 bytes, could not be "
                                          "compressed) inside the ",
                                          0),
              0u);
    // In encrypt-only mode the carrier file name is used as the output file's name.
    s.doHide = false;
    s.carrierFileName = "report.doc.VEF";
    EXPECT_EQ(composeHideSummary(s).rfind("Velmoran will encrypt the file 'report.doc' (size of 1000 bytes, could not "
                                          "be compressed) to the file 'report.doc.VEF'\n\n",
                                          0),
              0u);
}

TEST(HideSummaryTest, UnsupportedCarrierNamesBitsAndHeaderInOneParenthesis)
{
    JobState s = hideState();
    s.carrierKind = CarrierKind::Unsupported;
    s.carrierBits = 16;
    s.carrierHeaderSize = 100;
    // The header size is named together with the bit depth only for an unsupported carrier.
    EXPECT_NE(composeHideSummary(s).find("inside the file of an unsupported format (16 Bits, 100 Bytes of header) "
                                         "'photo.bmp'.\n\n"),
              std::string::npos);
}

TEST(HideSummaryTest, TextCarrierWithoutPasswordWarnsInOrder)
{
    JobState s = hideState();
    s.carrierKind = CarrierKind::Text;
    s.carrierBits = 0;
    s.doEncrypt = false;
    s.doWipe = false;
    s.doBackup = true;
    const std::string text = composeHideSummary(s);
    // The order is fixed: text-carrier detection, missing encryption, no wipe, then the backup
    // warning. All four must follow right after the carrier line.
    const std::string warnings = "- Hidden data inside ASCII text files can be detected.\n"
                                 "- You don't use the encryption feature. If the file you want to hide is not already "
                                 "encrypted this is VERY insecure.\n"
                                 "- The file you want to hide will NOT be wiped from your hard disk.\n"
                                 "- The carrier file will be backed up. This can be insecure.\n";
    EXPECT_NE(text.find("ASCII text file 'photo.bmp'.\n\n" + warnings), std::string::npos) << text;
}

TEST(HideSummaryTest, EncryptOnlyIgnoresAStaleTextCarrierAndBackup)
{
    JobState s = hideState();
    s.doHide = false;
    s.carrierKind = CarrierKind::Text;
    s.doBackup = true;
    s.carrierFileName = "out.vef";
    // Encrypt-only output leaves out both the backup line and the text-carrier warning, even
    // though the job still has those fields set.
    EXPECT_EQ(composeHideSummary(s), "Velmoran will encrypt the file 'report.doc' (original size of 1000 bytes, now "
                                     "400 bytes, compressed by 60%) to the file 'out.vef'\n\n"
                                     "\nClick 'Next' to start the process or 'Cancel' to abort.");
}

} // namespace
} // namespace velmoran::test
