// Proves what velmoran-cli check prints and how it ends (0 not flagged, 1 flagged, 2 usage),
// the line hide prints about the carrier before and after, and info's verdict.

#include "CliFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

struct PhotoFolder : CliFolder {
    // Initialised before the constructor body runs, so the copy already has its target path.
    std::string photo = file("chelsea.bmp");
    PhotoFolder() { fs::copy_file(std::string(VELMORAN_PHOTOS_DIR) + "/chelsea.bmp", photo); }
};

TEST(CliCheck, APhotoPassesAndTheCarrierVelmoranWritesIsFlagged)
{
    // The photo is checked before hide changes it and again afterwards, so the order of runs
    // matters.
    PhotoFolder f;
    const auto original = readFile(f.photo);
    const CliResult clean = f.run({"check", "chelsea.bmp"});
    EXPECT_EQ(clean.exitStatus, 0) << clean.err;
    EXPECT_NE(clean.out.find("Standard LSB tests: no sign of hidden data"), std::string::npos) << clean.out;
    EXPECT_EQ(readFile(f.photo), original) << "check never changes the file";

    const CliResult hidden = f.run({"hide", "secret.doc", "chelsea.bmp", "--no-password", "-q"});
    ASSERT_EQ(hidden.exitStatus, 0) << hidden.err;
    // Even with -q, hide prints the detectability line, with the SPA value before and after
    // hiding.
    EXPECT_NE(hidden.out.find("Standard LSB tests: would be flagged (SPA 0.02 \u2192 "), std::string::npos)
        << hidden.out;
    EXPECT_NE(hidden.out.find("in the green channel)"), std::string::npos) << hidden.out;

    const CliResult flagged = f.run({"check", "chelsea.bmp", "--json"});
    EXPECT_EQ(flagged.exitStatus, 1) << flagged.err;
    const auto json = nlohmann::json::parse(flagged.out);
    EXPECT_EQ(json["status"], "measured");
    EXPECT_EQ(json["verdict"], "flagged");
    ASSERT_EQ(json["channels"].size(), 3u);
    EXPECT_EQ(json["channels"][1]["name"], "green");
    EXPECT_EQ(json["channels"][1]["verdict"], "flagged");
    EXPECT_GT(json["channels"][1]["chiSquareP"].get<double>(), 0.95);
    EXPECT_EQ(json["channels"][1]["chiSquarePrefixes"].size(), 20u);
    // Index 0 is blue and index 1 green in the JSON's channel list.
    EXPECT_EQ(json["channels"][0]["verdict"], "none") << "the blue channel carries nothing";

    const CliResult info = f.run({"info", "chelsea.bmp", "--json"});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_EQ(nlohmann::json::parse(info.out)["detectability"]["verdict"], "flagged");
}

TEST(CliCheck, TextsRawFilesAndUsageErrors)
{
    CliFolder f;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "plain line\r\n";
    writeFile(f.file("notes.txt"), text);
    writeFile(f.file("blob.dat"), mixedData(5000, 9));
    // said is looked for as a substring of the chosen stream.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said; // on standard output, or standard error for status 2
    };
    const Case cases[] = {
        {{"check", "notes.txt"}, 0, "0 of 50"},
        // Noise-like bytes look like lowest bits replaced by random ones.
        {{"check", "blob.dat", "--bits", "8", "--header", "0"}, 1, "in the samples channel"},
        {{"check", "blob.dat"}, 2, "--bits N --header N"},
        {{"check", "missing.bmp"}, 2, "could not read"},
        {{"check"}, 2, "FILE is required"},
        {{"check", "notes.txt", "--bits", "8"}, 2, "requires --header"},
    };
    // A raw file is measured only when --bits and --header give its layout; leaving either out
    // ends with status 2.
    for (const Case& c : cases) {
        const CliResult result = f.run(c.args);
        // The last argument names the failing case in the message.
        EXPECT_EQ(result.exitStatus, c.status) << c.args.back() << "\n" << result.out << result.err;
        const std::string& where = c.status == 2 ? result.err : result.out;
        EXPECT_NE(where.find(c.said), std::string::npos) << where;
    }
}

} // namespace
} // namespace velmoran::test
