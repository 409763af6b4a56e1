// The same inputs through both front ends: the wizard, page by page through its scripted
// seam, and velmoran-cli in a child process. Both take their checks from workflow/, so each
// refusal must be the same message, and a refused hide must leave the carrier as it was.
#include "../cli/CarrierFiles.h"
#include "CliProcess.h"
#include "MessageIds.h"
#include "UnhideHarness.h"

#include <filesystem>
#include <functional>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "Secret5";

struct HideCase {
    const char* name;
    std::function<std::string(TempDir&)> carrier; // writes the carrier, returns its path
    MessageId message;
};

struct UnhideCase {
    const char* name;
    std::function<std::string()> source; // writes the file to unhide, returns its path
    const char* password;
    MessageId message;
};

class FrontEndAgreement : public UnhideTest {
protected:
    // velmoran-cli's run in the test folder, with the password on its standard input.
    CliResult cli(std::vector<std::string> args)
    {
        args.push_back("--password-stdin");
        CliOptions options;
        options.cwd = dir.path().string();
        options.stdinText = std::string(kPassword) + "\n";
        return runCli(args, options);
    }
};

TEST_F(FrontEndAgreement, RefusedCarriersGiveTheSameMessage)
{
    const HideCase cases[] = {
        {"TooSmallPicture",
         [](TempDir& d) {
             writeFile(d.file("small.bmp"), bmpFile(20, 20, 24));
             return d.file("small.bmp");
         },
         msg::kCarrierTooSmall},
        {"TooShortText",
         [](TempDir& d) {
             writeFile(d.file("short.txt"), textFile(40));
             return d.file("short.txt");
         },
         msg::kCarrierTooSmall},
        {"TheDataFileItself", [this](TempDir&) { return dataPath; }, msg::kCarrierIsDataFile},
        {"AFolder",
         [](TempDir& d) {
             fs::create_directory(d.file("folder.bmp"));
             return d.file("folder.bmp");
         },
         msg::kCarrierNotWritable},
    };
    toDataFile();
    fillDataFile(dataPath, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    ASSERT_EQ(active(), page::kCarrier);
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string carrier = c.carrier(dir);
        const auto before = fs::is_regular_file(carrier) ? readFile(carrier) : std::vector<std::uint8_t>{};

        const CliResult byCli = cli({"hide", dataPath, carrier});
        EXPECT_EQ(byCli.exitStatus, 1) << byCli.err;
        EXPECT_TRUE(showsMessage(byCli.err, c.message)) << byCli.err;

        modal().messages.clear();
        fillCarrier(carrier);
        next();
        EXPECT_EQ(active(), page::kCarrier) << "the wizard stays on the carrier page";
        EXPECT_EQ(messageIds(), std::vector<MessageId>{c.message});

        if (fs::is_regular_file(carrier)) {
            EXPECT_EQ(readFile(carrier), before);
        }
    }
}

TEST_F(FrontEndAgreement, RefusedSourcesGiveTheSameMessage)
{
    const UnhideCase cases[] = {
        {"WrongPassword", [this] { return hiddenIn("photo.bmp", bmpFile(200, 200, 24), kPassword); },
         "not the password", msg::kWrongPassword},
        {"NothingHidden",
         [this] {
             writeFile(dir.file("plain.bmp"), bmpFile(200, 200, 24));
             return dir.file("plain.bmp");
         },
         kPassword, msg::kWrongPassword},
        {"NotAVef",
         [this] {
             // The tag of an encrypted file with a version no release has written.
             std::string header("VelmoranEncryptedFile", 22);
             header += {'\x09', '\x00'};
             writeFile(dir.file("fake.vef"), header + "and the rest of the file");
             return dir.file("fake.vef");
         },
         kPassword, msg::kVefVersionUnsupported},
        {"Missing", [this] { return dir.file("gone.bmp"); }, kPassword, msg::kUnhideFileUnreadable},
    };
    toUnhideFile();
    for (const UnhideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = c.source();

        CliOptions options;
        options.cwd = dir.path().string();
        options.stdinText = std::string(c.password) + "\n";
        const CliResult byCli = runCli({"unhide", source, "-o", dir.file("restored.doc"), "--password-stdin"}, options);
        EXPECT_EQ(byCli.exitStatus, 1) << byCli.err;
        EXPECT_TRUE(showsMessage(byCli.err, c.message)) << byCli.err;
        EXPECT_FALSE(fs::exists(dir.file("restored.doc")));

        ASSERT_EQ(active(), page::kUnhideFile);
        modal().messages.clear();
        fillUnhideFile(source);
        next();
        if (active() == page::kUnhidePassword) {
            type("passwordEdit", c.password);
            next();
        }
        EXPECT_NE(active(), page::kRestoreName) << "the wizard does not go on to the restore name";
        EXPECT_EQ(messageIds(), std::vector<MessageId>{c.message});
        if (active() == page::kUnhidePassword)
            back();
    }
}

} // namespace
} // namespace velmoran::test
