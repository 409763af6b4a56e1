// Proves the password, header-size and ".vef" version checks in their order, and that the carrier's plain check
// value decides whether unhiding needs a password.

#include "InputChecks.h"
#include "HideJobs.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "StringTable.h"
#include "WorkflowFixtures.h"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

using test::TempDir;

// One row of the new-password table: the password, its confirmation, and the message
// checkNewPassword must return, where msg::kNone means the pair is accepted.
struct PasswordCase {
    const char* password;
    const char* confirmation;
    MessageId expected;
};

class NewPassword : public testing::TestWithParam<PasswordCase> {};

// The "abcd"/"abce" row is both too short and mismatched yet expects kPasswordsDiffer, which is
// what proves the mismatch is checked before the length.
TEST_P(NewPassword, MismatchBeforeLength)
{
    EXPECT_EQ(checkNewPassword(GetParam().password, GetParam().confirmation), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewPassword,
                         testing::Values(PasswordCase{"abcde", "abcde", msg::kNone},
                                         PasswordCase{"abcd", "abcd", msg::kPasswordTooShort},
                                         PasswordCase{"abcde", "abcdE", msg::kPasswordsDiffer},
                                         PasswordCase{"abcd", "abce", msg::kPasswordsDiffer},
                                         // Characters, not bytes: five two-byte letters pass, four do not.
                                         PasswordCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                                      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", msg::kNone},
                                         PasswordCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                                      "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", msg::kPasswordTooShort}));

// With doEncrypt set, an empty entry gives kPasswordEmpty and any non-empty one passes; with it
// cleared, even an empty entry passes because no password is asked for.
TEST(InputChecks, UnhidePasswordOnlyWhenNeeded)
{
    JobState state;
    state.doEncrypt = true;
    EXPECT_EQ(checkUnhidePassword(state, ""), msg::kPasswordEmpty);
    EXPECT_EQ(checkUnhidePassword(state, "x"), msg::kNone);
    state.doEncrypt = false;
    EXPECT_EQ(checkUnhidePassword(state, ""), msg::kNone);
}

// For a 1000-byte carrier, 0 and 999 leave samples and pass; 1000 leaves none and -1 is negative,
// so both give kHeaderSizeInvalid.
TEST(InputChecks, HeaderSizeMustLeaveAtLeastOneByte)
{
    EXPECT_EQ(checkHeaderSize(0, 1000), msg::kNone);
    EXPECT_EQ(checkHeaderSize(999, 1000), msg::kNone);
    EXPECT_EQ(checkHeaderSize(1000, 1000), msg::kHeaderSizeInvalid);
    EXPECT_EQ(checkHeaderSize(-1, 1000), msg::kHeaderSizeInvalid);
}

// The unsupported-version text must name the version found (1.1, built from major and minor) and
// the supported 1.0; each search includes the next word so each number is matched in its own
// sentence.
TEST(InputChecks, VefVersionMessageNamesFoundAndSupportedVersions)
{
    VefHeaderCheck check;
    check.status = VefHeaderStatus::WrongVersion;
    check.major = 1;
    check.minor = 1;
    EXPECT_EQ(vefHeaderMessage(check), msg::kVefVersionUnsupported);
    const std::string text = vefHeaderMessageText(check);
    EXPECT_NE(text.find("version 1.1. This"), std::string::npos) << text;
    EXPECT_NE(text.find("version 1.0. Please"), std::string::npos) << text;

    check.status = VefHeaderStatus::NotVef;
    EXPECT_EQ(vefHeaderMessageText(check), loadString(msg::kNotAVefFile));
    check.status = VefHeaderStatus::Valid;
    EXPECT_EQ(vefHeaderMessage(check), msg::kNone);
}

// Hides once without and once with a password, then starts unhiding with doEncrypt deliberately
// wrong; probePasswordNeed must correct it from the carrier's check value alone.
TEST(InputChecks, CheckValueDecidesWhetherAPasswordIsNeeded)
{
    TempDir dir;
    const std::string data = dir.file("data.txt");
    test::writeFile(data, test::mixedData(3000));
    for (const std::string password : {"", "secret"}) {
        // The password is part of the file name, so the two rounds write separate carriers
        // ("carrier.raw" and "carriersecret.raw").
        const std::string carrier = dir.file("carrier" + password + ".raw");
        test::writeRawCarrier(carrier, 60000);
        test::RecordingServices ui;
        JobState hide = test::rawHideState(carrier, data, password);
        ASSERT_EQ(hideInBinaryCarrier(hideRequestFor(hide), hide.cipher, ui), JobResult::Done);

        JobState unhide = test::rawUnhideState(carrier);
        unhide.doEncrypt = password.empty(); // the opposite of what this file needs
        EXPECT_EQ(probePasswordNeed(unhide), msg::kNone);
        EXPECT_EQ(unhide.doEncrypt, !password.empty());

        // A wrong password only fails where one was used; for the unprotected carrier the header
        // reads with no message.
        const HiddenHeaderOutcome wrong = readHiddenHeader(unhide, "not it");
        EXPECT_EQ(hiddenHeaderMessage(wrong), password.empty() ? msg::kNone : msg::kWrongPassword);
    }

    // A carrier path that does not exist gives two different messages: kCarrierOpenFailed from the
    // probe and kUnhideSourceOpenFailed from reading the header.
    JobState missing = test::rawUnhideState(data);
    missing.carrierPath = dir.file("gone.raw");
    EXPECT_EQ(probePasswordNeed(missing), msg::kCarrierOpenFailed);
    EXPECT_EQ(hiddenHeaderMessage(readHiddenHeader(missing, "secret")), msg::kUnhideSourceOpenFailed);
}

} // namespace
} // namespace velmoran
