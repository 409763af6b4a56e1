// Proves that Ctrl-C (SIGINT) or SIGTERM during a hide, an encryption or a restore, in format 1.1 or 2, stops
// velmoran-cli with status 130 or 143: its temporary file is removed, the carrier and the
// data file are as they were, and nothing is restored. The signal is sent once the job's
// temporary file exists, so it lands inside the job.
#include "CliProcess.h"
#include "FolderSnapshot.h"
#include "HostileFiles.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "Secret5";

bool hasTemporaryFile(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("VLM", 0) == 0)
            return true;
    return false;
}

struct Interrupted {
    const char* name;
    std::vector<std::string> args;
    int signal;
    int status;
    std::size_t dataSize; // small enough for the carrier, large enough for a job that lasts
    std::vector<std::string> prepare = {}; // a run before, making the file to restore
};

void PrintTo(const Interrupted& c, std::ostream* os)
{
    *os << c.name;
}

const Interrupted kCases[] = {
    {"HideInPictureByCtrlC", {"hide", "--wipe", "data.bin", "photo.bmp"}, SIGINT, 130, 300'000},
    {"HideInTextByCtrlC", {"hide", "--wipe", "data.bin", "letter.txt"}, SIGINT, 130, 100'000},
    {"Format2HideInPictureByCtrlC", {"hide", "--wipe", "--format", "2", "data.bin", "photo.bmp"}, SIGINT, 130, 300'000},
    {"Format2HideInTextBySigterm",
     {"hide", "--wipe", "--format", "2", "data.bin", "letter.txt"},
     SIGTERM,
     143,
     100'000},
    {"EncryptBySigterm", {"encrypt", "--wipe", "data.bin", "-o", "data.vef"}, SIGTERM, 143, 4'000'000},
    {"Format2EncryptBySigterm",
     {"encrypt", "--wipe", "--format", "2", "data.bin", "-o", "data.vef"},
     SIGTERM,
     143,
     4'000'000},
    {"RestoreByCtrlC",
     {"unhide", "--wipe", "big.vef", "-o", "restored.bin"},
     SIGINT,
     130,
     4'000'000,
     {"encrypt", "data.bin", "-o", "big.vef"}},
    {"Format2RestoreByCtrlC",
     {"unhide", "--wipe", "big.vef", "-o", "restored.bin"},
     SIGINT,
     130,
     8'000'000,
     {"encrypt", "--format", "2", "data.bin", "-o", "big.vef"}},
};

class InterruptedJob : public ::testing::TestWithParam<Interrupted> {};

TEST_P(InterruptedJob, RemovesItsTemporaryFileAndChangesNothing)
{
    const Interrupted& c = GetParam();
    TempDir dir;
    const std::string work = dir.file("work");
    fs::create_directories(work);
    writeFile(dir.file("pw"), kPassword + "\n");
    writeFile(work + "/data.bin", mixedData(c.dataSize, 9));
    const std::string& carrier = c.args.back();
    if (carrier == "photo.bmp") {
        LyingBmp picture;
        picture.width = 3000;
        picture.height = 3000;
        picture.bits = 24;
        picture.tableEntries = 0;
        picture.pixelBytes = 3000u * 3 * 3000;
        writeFile(work + "/photo.bmp", lyingBmp(picture));
    } else if (carrier == "letter.txt") {
        std::string letter;
        for (int k = 0; k < 300000; ++k)
            letter += "A line of a long letter, number " + std::to_string(k) + ".\r\n";
        writeFile(work + "/letter.txt", letter);
    }
    CliOptions options;
    options.cwd = work;
    if (!c.prepare.empty()) {
        std::vector<std::string> prepare = c.prepare;
        prepare.insert(prepare.end(), {"--quiet", "--password-file", dir.file("pw")});
        const CliResult made = runCli(prepare, options);
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
    const FolderSnapshot before = snapshotOf(work);

    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quiet", "--password-file", dir.file("pw")});
    CliProcess run(args, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hasTemporaryFile(work) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(hasTemporaryFile(work)) << "the job never began";
    run.kill(c.signal);
    const CliResult r = run.wait();

    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0) << "ended by the signal instead of stopping the job";
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    EXPECT_TRUE(showsMessage(r.err, msg::kCliInterrupted)) << r.err;
    EXPECT_FALSE(hasTemporaryFile(work));
    EXPECT_EQ(changedPaths(before, snapshotOf(work)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Jobs, InterruptedJob, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Ctrl-C while a picture is converted before the job: the conversion finishes its new picture
// and renames it into place, then the signal ends the tool. No temporary file stays, and the
// picture is the user's own or the whole converted one, never a mixture.
TEST(InterruptedConversion, LeavesThePictureWholeAndNoTemporaryFile)
{
    TempDir dir;
    const std::string work = dir.file("work");
    fs::create_directories(work);
    writeFile(dir.file("pw"), kPassword + "\n");
    const Bytes data = mixedData(300'000, 9);
    writeFile(work + "/data.bin", data);
    LyingBmp spec;
    spec.width = 3000;
    spec.height = 3000;
    spec.bits = 8;
    spec.pixelBytes = 3000u * 3000;
    const Bytes picture = lyingBmp(spec);
    writeFile(work + "/photo.bmp", picture);

    CliOptions options;
    options.cwd = work;
    CliProcess run({"hide", "--convert", "--wipe", "data.bin", "photo.bmp", "--quiet", "--password-file",
                    dir.file("pw")},
                   options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hasTemporaryFile(work) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(hasTemporaryFile(work)) << "the conversion never began";
    run.kill(SIGINT);
    const CliResult r = run.wait();

    ASSERT_FALSE(r.timedOut);
    EXPECT_TRUE(r.signal == SIGINT || r.exitStatus == 130) << r.signal << " " << r.exitStatus << r.err;
    EXPECT_FALSE(hasTemporaryFile(work));
    const Bytes now = readFile(work + "/photo.bmp");
    const bool whole24Bit = now.size() == 54 + 3000u * 3000 * 3 && now[28] == 24;
    EXPECT_TRUE(now == picture || whole24Bit) << now.size() << " bytes";
    EXPECT_EQ(readFile(work + "/data.bin"), data) << "interrupted before the job ended: nothing is wiped";
}

} // namespace
