// Proves that a replacement leaves the old file untouched until its commit, then swaps the
// whole new file in with the permission bits and owner asked for, whichever way a link at
// the name is to be treated; and that an abandoned one leaves no temporary file behind.
#include "ChildProcess.h"
#include "ReplacementFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

const Bytes kOld{'o', 'l', 'd'};
const Bytes kNew{'n', 'e', 'w', '!'};

std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

bool writeNew(ReplacementFile& out)
{
    return out.file().writeAll(kNew.data(), kNew.size());
}

TEST(ReplacementFile, OldFileStaysUntilTheCommitThenTheNewOneTakesItsPlace)
{
    TempDir dir;
    const std::string target = dir.file("t.bin");
    test::writeFile(target, kOld);
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    EXPECT_EQ(fs::path(out.path()).filename().string().substr(0, 3), "VLM");
    ASSERT_TRUE(writeNew(out));
    out.setMode(0604);
    ASSERT_TRUE(out.finish());
    EXPECT_EQ(readFile(target), kOld);
    EXPECT_EQ(entriesIn(dir.path()), 2u);

    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(out.renamed());
    EXPECT_EQ(readFile(target), kNew);
    EXPECT_EQ(modeOf(target), 0604u);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplacementFile, AnAbandonedReplacementRemovesItsTemporaryFile)
{
    TempDir dir;
    const std::string target = dir.file("t.bin");
    test::writeFile(target, kOld);
    {
        ReplacementFile out;
        ASSERT_TRUE(out.create(target));
        ASSERT_TRUE(writeNew(out));
        ASSERT_TRUE(fs::exists(out.path()));
    }
    EXPECT_EQ(readFile(target), kOld);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplacementFile, KeepExistingRefusesAnExistingNameAndCleansUp)
{
    TempDir dir;
    const std::string target = dir.file("t.bin");
    test::writeFile(target, kOld);
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    ASSERT_TRUE(writeNew(out));
    errno = 0;
    EXPECT_FALSE(out.commit(ReplacementFile::Mode::KeepExisting));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(out.renamed());
    EXPECT_EQ(readFile(target), kOld);
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    ReplacementFile fresh;
    ASSERT_TRUE(fresh.create(dir.file("new.bin")));
    ASSERT_TRUE(writeNew(fresh));
    EXPECT_TRUE(fresh.commit(ReplacementFile::Mode::KeepExisting));
    EXPECT_EQ(readFile(dir.file("new.bin")), kNew);
}

// A link at the target's name: followed, the file it names is replaced and the link stays;
// not followed, the link itself gives way and the file it named keeps its bytes.
TEST(ReplacementFile, ALinkIsFollowedOrReplacedAsAsked)
{
    struct Case {
        ReplacementFile::Links links;
        bool linkStays;
        Bytes realAfter;
    };
    const Case cases[] = {{ReplacementFile::Links::Follow, true, kNew}, {ReplacementFile::Links::Replace, false, kOld}};
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directory(dir.path() / "elsewhere");
        const std::string real = dir.file("elsewhere/real.bin");
        const std::string link = dir.file("link.bin");
        test::writeFile(real, kOld);
        fs::create_symlink(real, link);

        ReplacementFile out;
        ASSERT_TRUE(out.create(link, c.links));
        ASSERT_TRUE(writeNew(out));
        ASSERT_TRUE(out.commit());
        EXPECT_EQ(fs::is_symlink(link), c.linkStays);
        EXPECT_EQ(readFile(real), c.realAfter);
        EXPECT_EQ(readFile(link), c.linkStays ? c.realAfter : kNew);
        // No temporary file is left in either folder.
        EXPECT_EQ(entriesIn(dir.path() / "elsewhere"), 1u);
        EXPECT_EQ(entriesIn(dir.path()), 2u);
    }
}

// Root may give the file away and does; anyone else keeps it, and that is no failure.
TEST(ReplacementFile, GivesTheOwnerWhereAllowed)
{
    TempDir dir;
    const std::string target = dir.file("t.bin");
    ReplacementFile out;
    ASSERT_TRUE(out.create(target));
    ASSERT_TRUE(writeNew(out));
    out.setOwner(test::kNobody, test::kNobody);
    ASSERT_TRUE(out.commit());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid() == 0 ? test::kNobody : ::geteuid());
}

// A folder the process may not write in: nothing is created, and errno says why.
TEST(ReplacementFile, CreateFailsInAFolderThatCannotBeWritten)
{
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::create_directory(dir.path() / "locked");
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    const std::string target = dir.file("locked/t.bin");
    const int result = test::runUnprivileged([&] {
        ReplacementFile out;
        if (out.create(target))
            return 1;
        return errno == EACCES ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(entriesIn(dir.path() / "locked"), 0u);
}

} // namespace
} // namespace velmoran
