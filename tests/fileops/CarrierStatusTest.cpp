// Proves that a carrier's times come back to the nanosecond and its permission bits come
// back too, also on a new file that replaced the carrier.
#include "CarrierStatus.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>

using namespace velmoran;
using namespace velmoran::test;

namespace {

// Different nonzero nanoseconds, with access later than modification, so swapped, truncated or
// second-only times fail the check.
constexpr timespec kAccess{1600000000, 123456789};
constexpr timespec kModify{1500000000, 700000001};

// Uses EXPECT rather than ASSERT so it can still return a value; on failure it returns a zeroed
// stat and the test goes on.
struct stat statOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st;
}

void setTimes(const std::string& path, timespec access, timespec modify)
{
    const timespec times[2] = {access, modify};
    // An ASSERT here ends only this helper, not the calling test.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void expectTimes(const std::string& path, timespec access, timespec modify)
{
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_atim.tv_sec, access.tv_sec);
    EXPECT_EQ(st.st_atim.tv_nsec, access.tv_nsec);
    EXPECT_EQ(st.st_mtim.tv_sec, modify.tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, modify.tv_nsec);
}

struct RestoreCase {
    const char* name;
    mode_t savedMode;   // the carrier's bits when its status is saved
    mode_t changedMode; // its bits after the job
    bool replaced;      // the job put a new file (new inode) in the carrier's place
};

// Names the case in test listings.
void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class Restore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(Restore, TimesToTheNanosecondAndPermissionBits)
{
    const RestoreCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("carrier.txt");
    writeFile(path, "before\r\n");
    ASSERT_EQ(chmod(path.c_str(), c.savedMode), 0);
    setTimes(path, kAccess, kModify);
    // Kept so the replaced case can prove the carrier's path now leads to a different file.
    const ino_t oldInode = statOf(path).st_ino;

    const CarrierStatus saved = saveCarrierStatus(path);
    ASSERT_TRUE(saved.saved);

    // A new file written under another name and renamed over the carrier, so it has a new inode.
    // Restoring must therefore work by path.
    if (c.replaced) {
        const std::string temp = dir.file("VLMnew");
        writeFile(temp, "after, with more lines\r\n");
        ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
        ASSERT_NE(statOf(path).st_ino, oldInode);
    } else {
        // Makes the file writable first, so the ReadOnlyBefore case with 0444 can still be
        // rewritten.
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        writeFile(path, "after\r\n");
    }
    // Both branches end with the case's changed bits. The restore must then bring back savedMode,
    // including on a file that is now read-only.
    ASSERT_EQ(chmod(path.c_str(), c.changedMode), 0);

    // Restoring reports success when there was a saved status and the file exists.
    EXPECT_TRUE(restoreCarrierStatus(path, saved));
    expectTimes(path, kAccess, kModify);
    EXPECT_EQ(statOf(path).st_mode & 07777, c.savedMode);
}

INSTANTIATE_TEST_SUITE_P(Carriers, Restore,
                         ::testing::Values(RestoreCase{"SameFile", 0640, 0644, false},
                                           RestoreCase{"TextCarrierReplaced", 0604, 0600, true},
                                           RestoreCase{"ReadOnlyBefore", 0444, 0644, false},
                                           RestoreCase{"ReadOnlyNow", 0644, 0444, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CarrierStatus, ZeroAccessTimeTakesTheModificationTime)
{
    TempDir dir;
    const std::string path = dir.file("c.bmp");
    writeFile(path, "x");
    // A zero access time is saved as the modification time.
    setTimes(path, {0, 0}, kModify);
    const CarrierStatus saved = saveCarrierStatus(path);
    EXPECT_EQ(saved.accessTime.tv_sec, kModify.tv_sec);
    EXPECT_EQ(saved.accessTime.tv_nsec, kModify.tv_nsec);
}

// A failed save marks the status as not saved. Restoring from it reports false and leaves a later
// file's times and bits alone.
TEST(CarrierStatus, NothingSavedChangesNothing)
{
    TempDir dir;
    const CarrierStatus saved = saveCarrierStatus(dir.file("missing.bmp"));
    EXPECT_FALSE(saved.saved);
    const std::string path = dir.file("later.bmp");
    writeFile(path, "x");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    setTimes(path, kAccess, kModify);
    EXPECT_FALSE(restoreCarrierStatus(path, saved));
    expectTimes(path, kAccess, kModify);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
}

TEST(CarrierStatus, VanishedCarrierIsReportedAsNotRestored)
{
    TempDir dir;
    const std::string path = dir.file("c.bmp");
    writeFile(path, "x");
    const CarrierStatus saved = saveCarrierStatus(path);
    // The carrier disappears between saving and restoring its status.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_FALSE(restoreCarrierStatus(path, saved));
}

} // namespace
