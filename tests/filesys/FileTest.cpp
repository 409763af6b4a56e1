// Proves that the file class opens only regular files, never waits on a FIFO, and moves
// whole buffers at any offset.
#include "File.h"
#include "FileSystem.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct Refusal {
    const char* what;
    File (*open)(const std::string&);
};

// A folder and a FIFO in the name's place: each opener refuses at once (a FIFO without a
// writer would otherwise block the read open for good).
TEST(File, OpenersRefuseAnythingButARegularFile)
{
    TempDir dir;
    const std::string folder = dir.file("folder");
    const std::string fifo = dir.file("fifo");
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const Refusal openers[] = {{"read", File::openForReading},
                               {"read-write", File::openForReadWrite},
                               {"create", File::create}};
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.what);
        errno = 0;
        EXPECT_FALSE(opener.open(folder).isOpen());
        EXPECT_EQ(errno, EISDIR);
        EXPECT_FALSE(opener.open(fifo).isOpen());
        EXPECT_NE(errno, 0);
    }
    EXPECT_FALSE(File::openForReading(dir.file("missing")).isOpen());
    EXPECT_EQ(errno, ENOENT);
}

TEST(File, WritesReadsAndPositionsWholeBuffers)
{
    TempDir dir;
    const std::string path = dir.file("f.bin");
    File out = File::create(path);
    ASSERT_TRUE(out.isOpen());
    ASSERT_TRUE(out.writeAll("0123456789", 10));
    ASSERT_TRUE(out.writeAt("AB", 2, 4));
    EXPECT_EQ(out.position(), 10);
    EXPECT_EQ(out.size(), 10);
    EXPECT_TRUE(out.close());
    EXPECT_FALSE(out.isOpen());

    File in = File::openForReading(path);
    ASSERT_TRUE(in.isOpen());
    char buffer[16] = {};
    EXPECT_EQ(in.readAt(buffer, 3, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "3AB");
    ASSERT_TRUE(in.seek(8));
    // Past the end: only what is there, then nothing.
    EXPECT_EQ(in.read(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(in.read(buffer, sizeof buffer), 0);

    // A moved file is closed once, by its new owner.
    File moved = std::move(in);
    EXPECT_FALSE(in.isOpen());
    EXPECT_TRUE(moved.isOpen());
}

TEST(RealPath, FollowsLinksAndGivesNothingForANameThatDoesNotResolve)
{
    TempDir dir;
    const std::string real = dir.file("real.txt");
    test::writeFile(real, "x");
    fs::create_symlink(real, dir.file("link.txt"));
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));

    EXPECT_EQ(realPathOf(dir.file("link.txt")), fs::canonical(real).string());
    errno = 0;
    EXPECT_EQ(realPathOf(dir.file("dangling")), "");
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(realPathOf(dir.file("new.txt")), "");
}

TEST(FileExists, SeesFilesFoldersAndDanglingLinks)
{
    TempDir dir;
    test::writeFile(dir.file("f"), "x");
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_TRUE(fileExists(dir.path().string()));
    EXPECT_TRUE(fileExists(dir.file("dangling")));
    EXPECT_FALSE(fileExists(dir.file("nowhere")));
}

} // namespace
} // namespace velmoran
