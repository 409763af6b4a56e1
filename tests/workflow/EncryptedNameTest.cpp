// Proves the one rule both front ends name a ".vef" by: ".vef" in lower case is added
// unless the name already ends in it, in any letter case.
#include "EncryptedName.h"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

TEST(EncryptedName, VefIsAddedUnlessTheNameEndsInIt)
{
    struct Case {
        const char* given;
        const char* named;
    };
    const Case cases[] = {
        {"report", "report.vef"},
        {"report.doc", "report.doc.vef"},
        {"report.vef", "report.vef"},
        {"Report.VEF", "Report.VEF"},
        {"report.Vef", "report.Vef"},
        // ".vef" elsewhere in the name, or in a folder's name, does not count.
        {"report.vef.bak", "report.vef.bak.vef"},
        {"my.VEF.dir/report", "my.VEF.dir/report.vef"},
        {"reportvef", "reportvef.vef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withVefExtension(c.given), c.named) << c.given;
}

TEST(EncryptedName, TheDefaultIsTheDataFileNameWithLowerCaseVef)
{
    EXPECT_EQ(defaultEncryptedFileName("report.doc"), "report.doc.vef");
    EXPECT_EQ(defaultEncryptedFileName("REPORT.DOC"), "REPORT.DOC.vef");
}

} // namespace
} // namespace velmoran
