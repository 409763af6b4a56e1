// Proves that the unhide summary is, word for word, the sentence for a carrier or for a ".vef" with the two bare file
// names, the line about the wipe, and the closing line.
#include "UnhideSummary.h"

#include <gtest/gtest.h>

namespace velmoran::test {
namespace {

struct SummaryCase {
    const char* name;
    int isEncryptedFile;
    int doWipe;
    const char* carrierFileName;
    const char* expected;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnhideSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(UnhideSummaryTest, WordForWord)
{
    const SummaryCase& c = GetParam();
    JobState s;
    s.isEncryptedFile = c.isEncryptedFile;
    s.doWipe = c.doWipe;
    s.carrierFileName = c.carrierFileName;
    s.dataFileName = "report.doc";
    // The full paths are never shown, only the names.
    s.carrierPath = std::string("/pics/") + c.carrierFileName;
    s.dataPath = "/out/report.doc";
    EXPECT_EQ(composeUnhideSummary(s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnhideSummaryTest,
    ::testing::Values(
        // The carrier sentence has no full stop before its blank line.
        SummaryCase{"CarrierWiped", 0, 1, "HOLIDAY.BMP",
                    "Velmoran will unhide data from inside the carrier file 'HOLIDAY.BMP' to 'report.doc'\n\n"
                    "- The carrier file will be wiped from your hard disk.\n"
                    "\nClick 'Next' to start the process or 'Cancel' to abort."},
        SummaryCase{"CarrierKept", 0, 0, "HOLIDAY.BMP",
                    "Velmoran will unhide data from inside the carrier file 'HOLIDAY.BMP' to 'report.doc'\n\n"
                    "- The carrier file will NOT be wiped from your hard disk.\n"
                    "\nClick 'Next' to start the process or 'Cancel' to abort."},
        SummaryCase{"VefWiped", 1, 1, "report.doc.VEF",
                    "Velmoran will decrypt data from 'report.doc.VEF' to 'report.doc'.\n\n"
                    "- The Velmoran Encrypted File will be wiped from your hard disk.\n"
                    "\nClick 'Next' to start the process or 'Cancel' to abort."},
        SummaryCase{"VefKept", 1, 0, "100% sure.vef",
                    "Velmoran will decrypt data from '100% sure.vef' to 'report.doc'.\n\n"
                    "- The Velmoran Encrypted File will NOT be wiped from your hard disk.\n"
                    "\nClick 'Next' to start the process or 'Cancel' to abort."}),
    [](const ::testing::TestParamInfo<SummaryCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace velmoran::test
