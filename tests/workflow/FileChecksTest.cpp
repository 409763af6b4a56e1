// Proves that the checks before a job refuse empty, unreadable, oversized and non-regular files with their message
// numbers, never block on a FIFO, and recognise one file under two names (letter case, links, "./").

#include "FileChecks.h"
#include "MessageIds.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

// One folder with a file of every kind the checks meet.
struct Fixture {
    // Members are set up in the order they are declared, so dir exists before the other members
    // call dir.file.
    TempDir dir;
    std::string file = dir.file("data.txt");
    std::string empty = dir.file("empty.txt");
    std::string folder = dir.file("folder");
    std::string fifo = dir.file("fifo");
    std::string missing = dir.file("missing.txt");
    // This name lies in a folder that does not exist, so no file can be created under it.
    std::string inMissingFolder = dir.file("no-such-folder/x.txt");

    Fixture()
    {
        writeFile(file, std::string("some data"));
        writeFile(empty, std::string());
        fs::create_directory(folder);
        // If the FIFO cannot be made, the test stops with an error rather than running without it.
        if (::mkfifo(fifo.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
    }
};

TEST(FileChecks, DataFileRefusalsInTheirOrder)
{
    Fixture f;
    struct Case {
        std::string path;
        MessageId expected;
    };
    // The cases follow the order of the checks: an empty name, then the unreadable cases (a
    // missing file, a folder, a FIFO), then an empty file, then a good one.
    const Case cases[] = {
        {"", msg::kDataFileNameEmpty},      {f.missing, msg::kDataFileUnreadable}, {f.folder, msg::kDataFileUnreadable},
        {f.fifo, msg::kDataFileUnreadable}, {f.empty, msg::kDataFileEmpty},        {f.file, msg::kNone},
    };
    for (const Case& c : cases) {
        // The size starts at -1, so any value written by the check can be seen.
        std::int64_t size = -1;
        EXPECT_EQ(checkDataFile(c.path, size), c.expected) << c.path;
        if (c.expected == msg::kNone) {
            // "some data" is 9 bytes.
            EXPECT_EQ(size, 9);
        }
        if (c.expected == msg::kDataFileEmpty) {
            // An empty file reports size 0 while being refused.
            EXPECT_EQ(size, 0);
        }
    }
}

TEST(FileChecks, DataFileOf4GiBIsRefusedOneByteLessIsNot)
{
    TempDir dir;
    const std::string largest = dir.file("largest");
    const std::string tooLarge = dir.file("too-large");
    writeFile(largest, std::string());
    writeFile(tooLarge, std::string());
    // Sparse files: no disk space is taken.
    fs::resize_file(largest, 0xFFFFFFFFull);
    fs::resize_file(tooLarge, 0x100000000ull);
    std::int64_t size = 0;
    EXPECT_EQ(checkDataFile(largest, size), msg::kNone);
    EXPECT_EQ(size, 0xFFFFFFFFll);
    EXPECT_EQ(checkDataFile(tooLarge, size), msg::kDataFileTooLarge);
}

TEST(FileChecks, CarrierAndSourceMustBeRegularFiles)
{
    Fixture f;
    EXPECT_EQ(checkCarrierFile(""), msg::kCarrierNameEmpty);
    EXPECT_EQ(checkUnhideSource(""), msg::kUnhideFileNameEmpty);
    // A missing file, a folder and a FIFO all give the "not writable" message for a carrier and
    // the "unreadable" message for an unhide source.
    for (const std::string& bad : {f.missing, f.folder, f.fifo}) {
        EXPECT_EQ(checkCarrierFile(bad), msg::kCarrierNotWritable) << bad;
        EXPECT_EQ(checkUnhideSource(bad), msg::kUnhideFileUnreadable) << bad;
    }
    EXPECT_EQ(checkCarrierFile(f.file), msg::kNone);
    EXPECT_EQ(checkUnhideSource(f.file), msg::kNone);
    // A FIFO exists on disk but is not a regular file.
    EXPECT_FALSE(isRegularFile(f.fifo));
    EXPECT_TRUE(isRegularFile(f.file));
}

TEST(FileChecks, RestoreNameIsTestedWithoutLeavingAFileBehind)
{
    Fixture f;
    EXPECT_EQ(checkRestoreName(""), msg::kRestoreNameEmpty);
    for (const std::string& bad : {f.folder, f.fifo, f.inMissingFolder})
        EXPECT_EQ(checkRestoreName(bad), msg::kRestoreFileCreateFailed) << bad;

    const std::string fresh = f.dir.file("fresh.out");
    // A name that can be created passes, and no test file is left behind.
    EXPECT_EQ(checkRestoreName(fresh), msg::kNone);
    EXPECT_FALSE(fs::exists(fresh));

    // An existing file passes and keeps its content: overwriting is the caller's question.
    // So does one reached through a link; neither the link nor its file goes.
    const std::string toFile = f.dir.file("to-data");
    fs::create_symlink(f.file, toFile);
    for (const std::string& existing : {f.file, toFile}) {
        // Both the file and the link to it keep their 9 bytes after the check.
        EXPECT_EQ(checkRestoreName(existing), msg::kNone) << existing;
        EXPECT_EQ(test::readFile(existing).size(), 9u) << existing;
    }

    // A dangling link is not followed to create a file somewhere else.
    const std::string link = f.dir.file("dangling");
    fs::create_symlink(f.dir.file("elsewhere"), link);
    // A link that points to nothing is refused, and the file it names is not created.
    EXPECT_EQ(checkRestoreName(link), msg::kRestoreFileCreateFailed);
    EXPECT_FALSE(fs::exists(f.dir.file("elsewhere")));
}

TEST(FileChecks, SameFileByNameAndByIdentity)
{
    Fixture f;
    const std::string upper = f.dir.file("DATA.TXT");
    const std::string dotted = (f.dir.path() / "." / "data.txt").string();
    const std::string link = f.dir.file("link.txt");
    const std::string hard = f.dir.file("hard.txt");
    fs::create_symlink(f.file, link);
    fs::create_hard_link(f.file, hard);

    EXPECT_TRUE(sameFile(f.file, f.file));
    // The upper-case name does not exist on disk, so only the names are compared here.
    EXPECT_TRUE(sameFile(f.file, upper)) << "letter case does not count, even where no such file exists";
    EXPECT_TRUE(sameFile(f.file, dotted));
    EXPECT_TRUE(sameFile(link, f.file));
    EXPECT_TRUE(sameFile(f.file, hard));
    EXPECT_FALSE(sameFile(f.file, f.empty));
    // Two missing files are never counted as the same file.
    EXPECT_FALSE(sameFile(f.missing, f.dir.file("other-missing.txt")));
    EXPECT_FALSE(sameFile(f.file, f.missing));
}

TEST(FileChecks, EachPairCheckGivesItsOwnMessage)
{
    Fixture f;
    const std::string link = f.dir.file("link.bin");
    fs::create_symlink(f.file, link);

    // The data file reached through a link is still the same file as the carrier.
    EXPECT_EQ(checkCarrierAgainstData(link, f.file), msg::kCarrierIsDataFile);
    EXPECT_EQ(checkCarrierAgainstData(f.empty, f.file), msg::kNone);

    EXPECT_EQ(checkEncryptedFileName("", f.file), msg::kEncryptedNameEmpty);
    EXPECT_EQ(checkEncryptedFileName(link, f.file), msg::kEncryptedNameIsDataFile);
    EXPECT_EQ(checkEncryptedFileName(f.dir.file("data.txt.vef"), f.file), msg::kNone);

    // The same pair of paths gives one message when the source is an encrypted file and another
    // when it is a carrier.
    JobState state;
    state.carrierPath = f.file;
    state.dataPath = link;
    state.isEncryptedFile = true;
    EXPECT_EQ(checkRestoreAgainstSource(state), msg::kRestoreIsEncryptedFile);
    state.isEncryptedFile = false;
    EXPECT_EQ(checkRestoreAgainstSource(state), msg::kRestoreIsCarrierFile);
    // A restore name that is a different file passes.
    state.dataPath = f.dir.file("restored.txt");
    EXPECT_EQ(checkRestoreAgainstSource(state), msg::kNone);
}

} // namespace
} // namespace velmoran
