// Proves that a restore harms no file: a wrong password that passes the one-byte check is
// refused before anything is created, an existing file of the restore's name is replaced
// only by a whole restore, and data damaged behind the first block leaves that file as it
// was while what was restored is kept under a name of its own, which the message gives.
#include "CliProcess.h"
#include "FolderSnapshot.h"
#include "FrameBuilder.h"
#include "HostileFiles.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

// "J" has the check value of "Secret5" (both 74), so only the blocks can tell them apart.
const std::string kPassword = "Secret5";
const std::string kSameCheckValue = "J";

std::string lines(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "Line " + std::to_string(k) + " of a letter that is long enough to carry a file.\r\n";
    return text;
}

// work/ holds the sources, keep.txt (a file the user already had) and the password files;
// the tool runs in work/.
struct RestoreFolder {
    TempDir dir;
    std::string work = dir.file("work");
    Bytes data = mixedData(25000, 3); // three blocks
    Bytes kept = bytesOf("the user's own notes\n");

    RestoreFolder()
    {
        fs::create_directories(work);
        writeFile(dir.file("right"), kPassword + "\n");
        writeFile(dir.file("same-check"), kSameCheckValue + "\n");
        writeFile(at("data.bin"), data);
        writeFile(at("letter.txt"), lines(40000));
        LyingBmp picture;
        picture.width = 400;
        picture.height = 400;
        picture.bits = 24;
        picture.tableEntries = 0;
        picture.pixelBytes = 400 * 3 * 400;
        writeFile(at("photo.bmp"), lyingBmp(picture));
        for (const auto& args : {std::vector<std::string>{"hide", "data.bin", "letter.txt"},
                                 std::vector<std::string>{"hide", "data.bin", "photo.bmp"},
                                 std::vector<std::string>{"encrypt", "data.bin", "-o", "data.vef"}}) {
            const CliResult r = run(args, "right");
            if (r.exitStatus != 0)
                throw std::runtime_error("fixture: " + r.err);
        }
        fs::remove(at("data.bin"));
        writeFile(at("keep.txt"), kept);
    }

    std::string at(const std::string& name) const { return work + "/" + name; }

    CliResult run(std::vector<std::string> args, const std::string& passwordFile) const
    {
        args.insert(args.end(), {"--quiet", "--password-file", dir.file(passwordFile)});
        CliOptions options;
        options.cwd = work;
        return runCli(args, options);
    }
};

TEST(SafeRestore, WrongPasswordWithTheRightCheckValueCreatesNothing)
{
    RestoreFolder f;
    for (const std::string source : {"data.vef", "letter.txt", "photo.bmp"}) {
        for (const auto& output : {std::vector<std::string>{}, std::vector<std::string>{"-o", "keep.txt", "-f"}}) {
            std::vector<std::string> args{"unhide", source, "--wipe"};
            args.insert(args.end(), output.begin(), output.end());
            const FolderSnapshot before = snapshotOf(f.work);
            const CliResult r = f.run(args, "same-check");
            EXPECT_EQ(r.exitStatus, 1) << source << r.err;
            // A carrier that does not open in the first format is looked at as the stronger one,
            // where nothing opens either: the one message of a wrong password.
            const MessageId refusal = source == "data.vef" ? msg::kDamagedOrWrongPassword : msg::kWrongPassword;
            EXPECT_TRUE(showsMessage(r.err, refusal)) << source << r.err;
            EXPECT_EQ(changedPaths(before, snapshotOf(f.work)), std::vector<std::string>{}) << source;
        }
    }
    EXPECT_EQ(readFile(f.at("keep.txt")), f.kept);
}

TEST(SafeRestore, WholeRestoreReplacesAnExistingFile)
{
    RestoreFolder f;
    for (const std::string source : {"data.vef", "letter.txt", "photo.bmp"}) {
        writeFile(f.at("keep.txt"), f.kept);
        const FolderSnapshot before = snapshotOf(f.work);
        const CliResult r = f.run({"unhide", source, "-o", "keep.txt", "-f"}, "right");
        ASSERT_EQ(r.exitStatus, 0) << source << r.err;
        EXPECT_EQ(readFile(f.at("keep.txt")), f.data) << source;
        EXPECT_EQ(changedPaths(before, snapshotOf(f.work)), std::vector<std::string>{"keep.txt"}) << source;
    }
}

TEST(SafeRestore, DamageBehindTheFirstBlockKeepsTheExistingFileAndNamesWhatWasRestored)
{
    RestoreFolder f;
    const Bytes first(f.data.begin(), f.data.begin() + 10000);
    const Bytes second(f.data.begin() + 10000, f.data.begin() + 20000);
    Bytes noise = mixedData(3000, 11);
    writeFile(f.at("damaged.vef"), FrameBuilder(kPassword)
                                       .name("data.bin")
                                       .size(25000)
                                       .block(first)
                                       .block(second)
                                       .rawBlock(3000, noise, 3000)
                                       .bytes());
    const FolderSnapshot before = snapshotOf(f.work);
    const CliResult r = f.run({"unhide", "damaged.vef", "-o", "keep.txt", "-f", "--wipe"}, "right");
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_TRUE(showsMessage(r.err, msg::kDamagedOrWrongPassword)) << r.err;
    EXPECT_TRUE(showsMessage(r.err, msg::kRestoreKeptIncomplete)) << r.err;
    EXPECT_NE(r.err.find("keep.txt.incomplete"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(f.at("keep.txt")), f.kept);
    Bytes restored = first;
    restored.insert(restored.end(), second.begin(), second.end());
    EXPECT_EQ(readFile(f.at("keep.txt.incomplete")), restored);
    EXPECT_EQ(changedPaths(before, snapshotOf(f.work)), std::vector<std::string>{"keep.txt.incomplete"});

    // A second failure does not take the first one's name.
    const CliResult again = f.run({"unhide", "damaged.vef", "-o", "keep.txt", "-f"}, "right");
    EXPECT_EQ(again.exitStatus, 1) << again.err;
    EXPECT_NE(again.err.find("keep.txt.incomplete-2"), std::string::npos) << again.err;
    EXPECT_EQ(readFile(f.at("keep.txt.incomplete-2")), restored);
}

} // namespace
