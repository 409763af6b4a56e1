// Proves that velmoran-cli loses nothing when the disk fills up, when it is killed at any
// moment, when its files change or vanish between the checks and the job, when it is
// given a folder, FIFO or device, and when a folder may not be written: each failure is
// reported with exit status 1, the carrier or picture stays as it was (or is complete),
// nothing is wiped and no temporary file stays behind.
#include "CliProcess.h"
#include "DibImage.h"
#include "FolderSnapshot.h"
#include "FrameBuilder.h"
#include "HostileFiles.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "Secret5";

// A palette picture of `width` x `height` 8-bit pixels, every row a different pattern.
Bytes palettePicture(std::int32_t width, std::int32_t height)
{
    LyingBmp spec;
    spec.width = width;
    spec.height = height;
    spec.pixelBytes = static_cast<std::size_t>((width + 3) / 4 * 4) * static_cast<std::size_t>(height);
    return lyingBmp(spec);
}

// The picture converted to 24 bits, as the conversion writes it.
Bytes convertedPicture(const Bytes& picture)
{
    TempDir dir;
    const std::string path = dir.file("p.bmp");
    writeFile(path, picture);
    DibImage image;
    image.LoadDib(path);
    EXPECT_EQ(image.ConvertTo24Bit(path), ConvertResult::Done);
    return readFile(path);
}

std::string lines(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "Dear reader, this is line " + std::to_string(k) + " of a long letter.\r\n";
    return text;
}

// A test's folders: the password file at the top, the files the tool works on in work/,
// and work/run/ as the tool's current folder. Only work/ is watched for changes.
struct Workspace {
    TempDir dir;
    std::string work = dir.file("work");
    std::string pw = dir.file("pw");

    Workspace()
    {
        fs::create_directories(work + "/run");
        writeFile(pw, kPassword + "\n");
    }
    std::string at(const std::string& name) const { return work + "/" + name; }
    CliOptions options() const
    {
        CliOptions o;
        o.cwd = work + "/run";
        return o;
    }
};

void expectCleanFailure(const CliResult& r, const std::vector<MessageId>& messages)
{
    ASSERT_FALSE(r.timedOut) << "the tool hung";
    ASSERT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err; // UBSan also exits with 1
    bool shown = messages.empty() && r.err.rfind("velmoran-cli: ", 0) != std::string::npos;
    for (const MessageId id : messages)
        shown = shown || showsMessage(r.err, id);
    EXPECT_TRUE(shown) << r.err;
}

// --- A full disk -------------------------------------------------------------------------

struct FullDisk {
    const char* name;
    std::function<void(Workspace&)> prepare;
    std::vector<std::string> args;
    std::int64_t limit;
    std::vector<MessageId> messages;
    std::vector<std::string> mayChange; // paths under work/ that may differ afterwards
};

void PrintTo(const FullDisk& c, std::ostream* os)
{
    *os << c.name;
}

const FullDisk kFullDisks[] = {
    {"Encrypt",
     [](Workspace&) {},
     {"encrypt", "--wipe", "../data.bin", "-o", "../data.vef"},
     4096,
     {msg::kWriteFailed},
     {}},
    {"HideInText",
     [](Workspace& w) { writeFile(w.at("carrier.txt"), lines(30000)); },
     {"hide", "--wipe", "../data.bin", "../carrier.txt"},
     64 * 1024,
     {msg::kWriteFailed},
     {}},
    {"ConvertPicture",
     [](Workspace& w) {
         writeFile(w.at("picture.bmp"), palettePicture(300, 300));
         writeFile(w.at("data.bin"), mixedData(2000)); // small enough for the converted picture
     },
     {"hide", "--convert", "--wipe", "../data.bin", "../picture.bmp"},
     100 * 1024,
     {msg::kBitmapConversionFailed},
     {}},
    // The new picture is written beside the old one: a disk too full for it leaves the old one.
    {"HideInPicture",
     [](Workspace& w) {
         writeFile(w.at("picture.bmp"), convertedPicture(palettePicture(300, 300)));
         writeFile(w.at("data.bin"), mixedData(2000));
     },
     {"hide", "--wipe", "../data.bin", "../picture.bmp"},
     100 * 1024,
     {msg::kWriteFailed},
     {}},
    {"Restore",
     [](Workspace& w) {
         FrameBuilder f(kPassword);
         const Bytes data = mixedData(20000, 3);
         f.name("data.bin").size(20000).block(Bytes(data.begin(), data.begin() + 10000));
         f.block(Bytes(data.begin() + 10000, data.end()));
         writeFile(w.at("data.vef"), f.bytes());
     },
     {"unhide", "--wipe", "../data.vef", "-o", "out"},
     4096,
     {msg::kWriteFailed},
     {"run/out.incomplete"}},
};

class FullDiskRun : public ::testing::TestWithParam<FullDisk> {};

TEST_P(FullDiskRun, FailsCleanlyAndWipesNothing)
{
    const FullDisk& c = GetParam();
    Workspace w;
    writeFile(w.at("data.bin"), mixedData(20000));
    c.prepare(w);
    const FolderSnapshot before = snapshotOf(w.work);
    CliOptions options = w.options();
    options.fileSizeLimit = c.limit;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quiet", "--password-file", w.pw});
    expectCleanFailure(runCli(args, options), c.messages);
    EXPECT_EQ(changedPaths(before, snapshotOf(w.work)), c.mayChange);
}

INSTANTIATE_TEST_SUITE_P(Runs, FullDiskRun, ::testing::ValuesIn(kFullDisks),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Killed at random moments ------------------------------------------------------------

constexpr int kKills = 50;

// Runs the command once to the end for the carrier's new content and the run's length,
// then kills it `kKills` times at moments spread over that length. After each kill the
// carrier is its old or its new content, and the data file is there unless the carrier
// is new (the wipe follows the job).
// `between`, when not empty, is a whole file the carrier may also be after a kill: the
// converted picture before the data is hidden in it.
void killRepeatedly(const std::string& carrierName, const Bytes& carrier, std::size_t dataSize,
                    const std::vector<std::string>& args, int expectedStatus, const Bytes& between = {})
{
    Workspace w;
    const Bytes data = mixedData(dataSize, 5);
    const auto reset = [&] {
        writeFile(w.at(carrierName), carrier);
        writeFile(w.at("data.bin"), data);
    };
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--quiet", "--password-file", w.pw});

    reset();
    const auto start = std::chrono::steady_clock::now();
    const CliResult reference = runCli(all, w.options());
    const auto length = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(reference.exitStatus, expectedStatus) << reference.err;
    const Bytes newCarrier = readFile(w.at(carrierName));
    ASSERT_NE(newCarrier, carrier);

    std::mt19937 random(7);
    std::uniform_int_distribution<long> moment(0,
                                               std::chrono::duration_cast<std::chrono::microseconds>(length).count());
    int sawOld = 0, sawNew = 0, midJob = 0;
    for (int k = 0; k < kKills; ++k) {
        reset();
        CliProcess run(all, w.options());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        run.kill(SIGKILL);
        run.wait();
        const Bytes now = readFile(w.at(carrierName));
        const bool isOld = now == carrier, isNew = now == newCarrier;
        const bool isBetween = !between.empty() && now == between;
        EXPECT_TRUE(isOld || isNew || isBetween) << "kill " << k << " left a mixture of " << now.size() << " bytes";
        sawOld += isOld;
        sawNew += isNew;
        if (!isNew) {
            ASSERT_TRUE(fs::exists(w.at("data.bin"))) << "kill " << k << ": data gone, hide not done";
            EXPECT_EQ(readFile(w.at("data.bin")), data);
        }
        // A run killed while it wrote the new file leaves its temporary file: it cannot
        // clean up after SIGKILL. The next run starts clean.
        for (const auto& entry : fs::directory_iterator(w.work))
            if (entry.path().filename().string().rfind("VLM", 0) == 0) {
                fs::remove(entry.path());
                ++midJob;
            }
    }
    std::printf("%d kills: carrier old %d times (%d of them while the new file was written), new %d times\n", kKills,
                sawOld, midJob, sawNew);
}

// Stops the run the moment its temporary file beside the carrier holds bytes, and tells
// whether the file was then still incomplete (shorter than `whole`): a run that wrote its
// last bytes before the stop landed is not stopped mid-write.
bool stoppedMidWrite(const std::string& folder, CliProcess& run, std::uintmax_t whole)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && ::kill(run.pid(), 0) == 0) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename().string().rfind("VLM", 0) != 0 || fs::file_size(entry.path(), error) == 0)
                continue;
            run.kill(SIGSTOP);
            const std::uintmax_t written = fs::file_size(entry.path(), error);
            return !error && written > 0 && written < whole;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Killed while the new carrier is half written: the run is stopped the moment its
// temporary file holds bytes, the file is seen to be incomplete, and only then is the run
// killed. The carrier is then exactly the old one and the data file is untouched. On a busy
// machine the run may finish its file before the stop lands; such an attempt must still
// leave the old or the whole new carrier, and the next attempt tries again.
TEST(KilledMidRun, WhileTheNewCarrierIsHalfWritten)
{
    struct Case {
        const char* carrierName;
        Bytes carrier;
    };
    const Case cases[] = {
        {"picture.bmp", convertedPicture(palettePicture(2000, 1500))},
        {"carrier.txt", bytesOf(lines(150000))},
    };
    constexpr int kAttempts = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carrierName);
        bool landedMidWrite = false;
        for (int attempt = 0; attempt < kAttempts && !landedMidWrite; ++attempt) {
            Workspace w;
            const Bytes data = mixedData(8000, 5);
            writeFile(w.at(c.carrierName), c.carrier);
            writeFile(w.at("data.bin"), data);
            CliProcess run({"hide", "--wipe", "../data.bin", std::string("../") + c.carrierName, "--quiet",
                            "--password-file", w.pw},
                           w.options());
            landedMidWrite = stoppedMidWrite(w.work, run, c.carrier.size());
            run.kill(SIGKILL);
            run.wait();
            if (landedMidWrite) {
                EXPECT_EQ(readFile(w.at(c.carrierName)), c.carrier);
                EXPECT_EQ(readFile(w.at("data.bin")), data);
            } else if (fs::exists(w.at("data.bin"))) {
                const Bytes now = readFile(w.at(c.carrierName));
                EXPECT_TRUE(now == c.carrier || now.size() == c.carrier.size()) << "a mixture was left";
            }
        }
        EXPECT_TRUE(landedMidWrite) << "no kill landed while the new file was written in " << kAttempts
                                    << " attempts";
    }
}

TEST(KilledMidRun, HidingIntoATextCarrier)
{
    killRepeatedly("carrier.txt", bytesOf(lines(12000)), 8000, {"hide", "--wipe", "../data.bin", "../carrier.txt"}, 0);
}

TEST(KilledMidRun, ConvertingAPicture)
{
    // Converted and then hidden into: after a kill the picture is as it was, converted, or
    // converted and carrying the data, each in full.
    const Bytes picture = palettePicture(300, 300);
    killRepeatedly("picture.bmp", picture, 4000, {"hide", "--convert", "--wipe", "../data.bin", "../picture.bmp"}, 0,
                   convertedPicture(picture));
}

TEST(KilledMidRun, HidingIntoAPicture)
{
    killRepeatedly("picture.bmp", convertedPicture(palettePicture(300, 300)), 8000,
                   {"hide", "--wipe", "../data.bin", "../picture.bmp"}, 0);
}

} // namespace

namespace {

// --- Files that change between the checks and the job ------------------------------------

// Runs the tool with its password read from a FIFO, and runs `meanwhile` once the tool has
// opened it: after the checks of the files the pages make, before the job.
CliResult runWithPause(Workspace& w, std::vector<std::string> args, const std::function<void()>& meanwhile)
{
    const std::string fifo = w.dir.file("pw-fifo");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    args.insert(args.end(), {"--quiet", "--password-file", fifo});
    CliProcess run(args, w.options());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (fd >= 0) {
        meanwhile();
        const std::string line = kPassword + "\n";
        EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(fd);
    }
    return run.wait();
}

struct Change {
    const char* name;
    std::vector<std::string> args;
    std::function<void(Workspace&)> change;
    std::vector<MessageId> messages;
    std::vector<std::string> changedByTheTest;
};

void PrintTo(const Change& c, std::ostream* os)
{
    *os << c.name;
}

const Change kChanges[] = {
    {"DataDeletedBeforeHiding",
     {"hide", "--wipe", "../data.bin", "../carrier.txt"},
     [](Workspace& w) { fs::remove(w.at("data.bin")); },
     {msg::kHideDataOpenFailed},
     {"data.bin"}},
    {"DataReplacedBeforeHiding",
     {"hide", "--wipe", "../data.bin", "../carrier.txt"},
     [](Workspace& w) { writeFile(w.at("data.bin"), mixedData(3000, 9)); },
     {msg::kDataFileChanged},
     {"data.bin"}},
    {"CarrierDeletedBeforeHiding",
     {"hide", "--wipe", "../data.bin", "../carrier.txt"},
     [](Workspace& w) { fs::remove(w.at("carrier.txt")); },
     {msg::kIdentifyFailed},
     {"carrier.txt"}},
    {"CarrierReplacedByAFolderBeforeHiding",
     {"hide", "--wipe", "../data.bin", "../carrier.txt"},
     [](Workspace& w) {
         fs::remove(w.at("carrier.txt"));
         fs::create_directory(w.at("carrier.txt"));
     },
     {msg::kIdentifyFailed},
     {"carrier.txt"}},
    {"VefDeletedBeforeRestoring",
     {"unhide", "--wipe", "../data.vef", "-o", "out"},
     [](Workspace& w) { fs::remove(w.at("data.vef")); },
     {msg::kUnhideSourceOpenFailed},
     {"data.vef"}},
    {"VefCutBeforeRestoring",
     {"unhide", "--wipe", "../data.vef", "-o", "out"},
     [](Workspace& w) { fs::resize_file(w.at("data.vef"), 30); },
     {msg::kDamagedOrWrongPassword},
     {"data.vef"}},
};

class ChangedUnderTheTool : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedUnderTheTool, IsReportedAndNothingElseChanges)
{
    const Change& c = GetParam();
    Workspace w;
    writeFile(w.at("data.bin"), mixedData(2000));
    writeFile(w.at("carrier.txt"), lines(3000));
    writeFile(w.at("data.vef"), FrameBuilder(kPassword).name("data.bin").size(3).block(bytesOf("abc")).bytes());
    const FolderSnapshot before = snapshotOf(w.work);
    expectCleanFailure(runWithPause(w, c.args, [&] { c.change(w); }), c.messages);
    EXPECT_EQ(changedPaths(before, snapshotOf(w.work)), c.changedByTheTest);
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedUnderTheTool, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Folders, FIFOs and devices ----------------------------------------------------------

struct NotAFile {
    const char* name;
    std::vector<std::string> args;
    MessageId message;
};

void PrintTo(const NotAFile& c, std::ostream* os)
{
    *os << c.name;
}

const NotAFile kNotFiles[] = {
    {"DataIsAFolder", {"hide", "../folder", "../carrier.txt"}, msg::kDataFileUnreadable},
    {"DataIsAFifo", {"hide", "../fifo", "../carrier.txt"}, msg::kDataFileUnreadable},
    {"DataIsADevice", {"encrypt", "/dev/zero", "-o", "../x.vef"}, msg::kDataFileUnreadable},
    {"CarrierIsAFolder", {"hide", "../data.bin", "../folder"}, msg::kCarrierNotWritable},
    {"CarrierIsAFifo", {"hide", "../data.bin", "../fifo"}, msg::kCarrierNotWritable},
    {"CarrierIsADevice", {"hide", "../data.bin", "/dev/null"}, msg::kCarrierNotWritable},
    {"SourceIsAFolder", {"unhide", "../folder"}, msg::kUnhideFileUnreadable},
    {"SourceIsAFifo", {"unhide", "../fifo.vef"}, msg::kUnhideFileUnreadable},
    {"SourceIsADevice", {"unhide", "/dev/zero"}, msg::kUnhideFileUnreadable},
    {"RestoreToAFifo", {"unhide", "../data.vef", "-o", "../fifo", "--force"}, msg::kRestoreFileCreateFailed},
};

class NotARegularFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(NotARegularFile, IsRefusedWithoutWaiting)
{
    const NotAFile& c = GetParam();
    Workspace w;
    writeFile(w.at("data.bin"), mixedData(2000));
    writeFile(w.at("carrier.txt"), lines(3000));
    writeFile(w.at("data.vef"), FrameBuilder(kPassword).name("data.bin").size(3).block(bytesOf("abc")).bytes());
    fs::create_directory(w.at("folder"));
    ASSERT_EQ(::mkfifo(w.at("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(w.at("fifo.vef").c_str(), 0600), 0);
    const FolderSnapshot before = snapshotOf(w.work);
    CliOptions options = w.options();
    options.timeoutSeconds = 20;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quiet", "--password-file", w.pw});
    expectCleanFailure(runCli(args, options), {c.message});
    EXPECT_EQ(changedPaths(before, snapshotOf(w.work)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, ::testing::ValuesIn(kNotFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SymbolicLink, TextCarrierBehindALinkIsReplacedAndTheLinkStays)
{
    Workspace w;
    writeFile(w.at("data.bin"), mixedData(2000));
    writeFile(w.at("letter.txt"), lines(3000));
    fs::create_symlink("letter.txt", w.at("carrier.txt"));
    const CliResult r =
        runCli({"hide", "--quiet", "--password-file", w.pw, "../data.bin", "../carrier.txt"}, w.options());
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(w.at("carrier.txt")));
    EXPECT_NE(readFile(w.at("letter.txt")), bytesOf(lines(3000)));
    const CliResult back =
        runCli({"unhide", "--quiet", "--password-file", w.pw, "../carrier.txt", "-o", "out"}, w.options());
    ASSERT_EQ(back.exitStatus, 0) << back.err;
    EXPECT_EQ(readFile(w.at("run/out")), mixedData(2000));
}

// --- A folder that may not be written ----------------------------------------------------

struct Locked {
    const char* name;
    std::vector<std::string> args;
    MessageId message;
};

void PrintTo(const Locked& c, std::ostream* os)
{
    *os << c.name;
}

const Locked kLocked[] = {
    {"HideInText", {"hide", "../data.bin", "../locked/carrier.txt"}, msg::kTempFileOpenFailed},
    {"ConvertPicture", {"hide", "--convert", "../data.bin", "../locked/picture.bmp"}, msg::kBitmapConversionFailed},
    {"Encrypt", {"encrypt", "../data.bin", "-o", "../locked/data.vef"}, msg::kVefCreateFailed},
    {"Restore", {"unhide", "../data.vef", "-o", "../locked/out"}, msg::kRestoreFileCreateFailed},
};

class UnwritableFolder : public ::testing::TestWithParam<Locked> {};

// Root may write any folder, so a root run drops to nobody/nogroup for the tool.
TEST_P(UnwritableFolder, IsReportedAndTheCarrierStays)
{
    const Locked& c = GetParam();
    Workspace w;
    writeFile(w.at("data.bin"), mixedData(2000));
    writeFile(w.at("data.vef"), FrameBuilder(kPassword).name("data.bin").size(3).block(bytesOf("abc")).bytes());
    fs::create_directory(w.at("locked"));
    writeFile(w.at("locked/carrier.txt"), lines(3000));
    writeFile(w.at("locked/picture.bmp"), palettePicture(300, 300));
    for (const char* f : {"locked/carrier.txt", "locked/picture.bmp"})
        fs::permissions(w.at(f),
                        fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    fs::permissions(w.at("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(w.at("run"), fs::perms::all);
    fs::permissions(w.dir.path(), fs::perms::all);
    fs::permissions(w.work, fs::perms::all);
    for (const char* f : {"data.bin", "data.vef"})
        fs::permissions(w.at(f), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(w.pw, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const FolderSnapshot before = snapshotOf(w.work);
    CliOptions options = w.options();
    options.unprivileged = true;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quiet", "--password-file", w.pw});
    const CliResult r = runCli(args, options);
    if (r.exitStatus == 126 || r.exitStatus == 127)
        GTEST_SKIP() << "velmoran-cli cannot run as nobody here (no permission to switch user or to reach the binary)";
    expectCleanFailure(r, {c.message});
    EXPECT_EQ(changedPaths(before, snapshotOf(w.work)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, UnwritableFolder, ::testing::ValuesIn(kLocked),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
