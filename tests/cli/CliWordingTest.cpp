// Proves that velmoran-cli speaks as a command-line tool: no message it can show mentions
// the wizard's buttons or options, a file it cannot open or create is named with the
// system's reason, a 16-colour picture's hint names only --convert, and info --json always
// prints one JSON object: names that are not UTF-8 come out with U+FFFD in place of their
// stray bytes, and a refusal or a wrong password is an "error" member.

#include "CliWording.h"
#include "CarrierFiles.h"
#include "CliFolder.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StringTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

const char* const kWizardWords[] = {"'Browse'", "'OK'", "\"Backup carrier file\"", "'Next'", "'Back'", "'Cancel'"};

TEST(CliWording, NoTableTextKeepsTheWizardsButtons)
{
    for (const MessageId id : stringTableIds()) {
        const std::string shown = cli::commandLineWording(loadString(id));
        for (const char* word : kWizardWords)
            EXPECT_EQ(shown.find(word), std::string::npos) << id << ": " << shown;
    }
    // What is left still says what went wrong.
    EXPECT_EQ(cli::commandLineWording(loadString(msg::kDataFileUnreadable)),
              "The file to hide/encrypt can not be opened.");
    EXPECT_EQ(cli::commandLineWording(loadString(msg::kCarrierNotWritable)),
              "This carrier file can not be opened for writing. Note that the file must not be write-protected.");
}

TEST(CliWording, FileErrorsNameTheFileAndTheReason)
{
    CliFolder f;
    writeFile(f.file("photo.bmp"), bmpFile(200, 200, 24));
    writeFile(f.file("voice.voc"), rawFile(60000));
    fs::create_directory(f.file("folder"));
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"hide", "missing.doc", "photo.bmp", "--no-password"}, "cannot open missing.doc: No such file or directory"},
        {{"hide", "secret.doc", "folder", "--no-password"}, "cannot open folder: Is a directory"},
        {{"encrypt", "missing.doc", "--password-file", "password"},
         "cannot open missing.doc: No such file or directory"},
        {{"unhide", "missing.vef"}, "cannot open missing.vef: No such file or directory"},
        {{"info", "missing.vef"}, "cannot open missing.vef: No such file or directory"},
        {{"hide", "secret.doc", "voice.voc", "--no-password"}, "VOC"},
    };
    for (const Case& c : cases) {
        const CliResult result = f.run(c.args);
        EXPECT_EQ(result.exitStatus, 1) << c.args[1] << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        for (const char* word : kWizardWords)
            EXPECT_EQ(result.err.find(word), std::string::npos) << result.err;
    }

    // A restore into a folder that does not exist.
    ASSERT_EQ(f.run({"encrypt", "secret.doc", "--password-file", "password"}).exitStatus, 0);
    const CliResult restore =
        f.run({"unhide", "secret.doc.vef", "-o", "nowhere/out.doc", "--password-file", "password"});
    EXPECT_EQ(restore.exitStatus, 1) << restore.err;
    EXPECT_NE(restore.err.find("cannot create nowhere/out.doc: No such file or directory"), std::string::npos)
        << restore.err;
    EXPECT_EQ(restore.err.find("'Browse'"), std::string::npos) << restore.err;

    // A file the job itself cannot create, after the checks: the message names it and says why.
    const CliResult encrypt =
        f.run({"encrypt", "secret.doc", "-o", "nowhere/secret.vef", "--password-file", "password"});
    EXPECT_EQ(encrypt.exitStatus, 1) << encrypt.err;
    EXPECT_NE(encrypt.err.find("cannot create nowhere/secret.vef: No such file or directory"), std::string::npos)
        << encrypt.err;
}

TEST(CliWording, QuestionsAskedWithoutAWizard)
{
    CliFolder f;
    writeFile(f.file("palette.bmp"), bmpFile(200, 200, 8));
    writeFile(f.file("sixteen.bmp"), bmpFile(200, 200, 4));

    const CliResult eight = f.run({"hide", "secret.doc", "palette.bmp", "--no-password"});
    EXPECT_EQ(eight.exitStatus, 2) << eight.err;
    EXPECT_TRUE(saidMessage(eight, msg::kCliAnswerConvert)) << eight.err;
    EXPECT_EQ(eight.err.find("Backup carrier file"), std::string::npos) << eight.err;

    // --no-convert cannot make a 16-colour picture carry: the hint names only --convert.
    const CliResult four = f.run({"hide", "secret.doc", "sixteen.bmp", "--no-password"});
    EXPECT_EQ(four.exitStatus, 2) << four.err;
    EXPECT_TRUE(saidMessage(four, msg::kCli4BitNotConverted)) << four.err;
    EXPECT_EQ(four.err.find("--no-convert"), std::string::npos) << four.err;
    EXPECT_EQ(four.err.find("Backup carrier file"), std::string::npos) << four.err;
}

// Line 40 of this letter is longer than the 240-byte window the lines are scanned with.
TEST(CliWording, TextCutShortByALongLineSaysWhere)
{
    CliFolder f;
    std::string letter;
    for (int k = 1; k <= 5000; ++k)
        letter += (k == 40 ? std::string(300, 'x') : "Line " + std::to_string(k) + " of a letter.") + "\r\n";
    writeFile(f.file("letter.txt"), letter);
    const std::string where = formatMessage(msg::kTextLinesEndAt, "40");

    const CliResult json = f.run({"info", "letter.txt", "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["linesEndAt"], 40);
    EXPECT_EQ(report["carrierSize"], 38) << "the line ends after the first, before line 40";
    const CliResult text = f.run({"info", "letter.txt"});
    EXPECT_NE(text.out.find(where), std::string::npos) << text.out;

    const CliResult hide = f.run({"hide", "secret.doc", "letter.txt", "--no-password"});
    EXPECT_EQ(hide.exitStatus, 1) << hide.err;
    EXPECT_NE(hide.err.find(where), std::string::npos) << hide.err;
    EXPECT_TRUE(saidMessage(hide, msg::kCarrierTooSmall)) << hide.err;
}

TEST(CliWording, InfoJsonAlwaysPrintsJson)
{
    CliFolder f;
    const std::string oddName = "photo-\xff\xfe.bmp";
    const std::string oddData = "data-\xc3.doc";
    writeFile(f.file(oddName), bmpFile(200, 200, 24));
    fs::copy_file(f.data, f.file(oddData));
    ASSERT_EQ(f.run({"hide", oddData, oddName, "--password-file", "password"}).exitStatus, 0);

    const CliResult info = f.run({"info", oddName, "--json", "--data", oddData, "--password-file", "password"});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    const auto report = nlohmann::json::parse(info.out);
    EXPECT_EQ(report["file"], "photo-\xef\xbf\xbd\xef\xbf\xbd.bmp");
    EXPECT_EQ(report["data"]["path"], "data-\xef\xbf\xbd.doc");
    EXPECT_EQ(report["hidden"]["name"], "data-\xef\xbf\xbd.doc");
    EXPECT_FALSE(report.contains("error"));

    writeFile(f.file("wrong"), std::string("not the password\n"));
    const CliResult wrong = f.run({"info", oddName, "--json", "--password-file", "wrong"});
    EXPECT_EQ(wrong.exitStatus, 1);
    const auto refused = nlohmann::json::parse(wrong.out);
    EXPECT_EQ(refused["kind"], "bitmap");
    EXPECT_EQ(refused["error"], loadString(msg::kWrongPassword));
    EXPECT_FALSE(refused.contains("hidden"));

    fs::create_directory(f.file("folder"));
    const CliResult folder = f.run({"info", "folder", "--json"});
    EXPECT_EQ(folder.exitStatus, 1);
    const auto notAFile = nlohmann::json::parse(folder.out);
    EXPECT_EQ(notAFile["file"], "folder");
    EXPECT_EQ(notAFile["error"], cli::commandLineWording(loadString(msg::kUnhideFileUnreadable)));
}

} // namespace
} // namespace velmoran::test
