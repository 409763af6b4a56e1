// Proves that a wipe overwrites a file up to the end of its last file-system block three
// times and deletes it, and that every refusal or failure leaves the file in place and
// says so.
#include "Wipe.h"
#include "ChildProcess.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

// Looks at the file before each write of the wipe: after the first pass it has grown to the
// wipe length, and its old content is gone.
class WatchingServices : public RecordingServices {
public:
    WatchingServices(std::string path, std::vector<std::uint8_t> original)
        : path_(std::move(path)), original_(std::move(original))
    {
    }
    void pumpMessages() override
    {
        RecordingServices::pumpMessages();
        std::error_code ec;
        // On error, file_size gives uintmax_t(-1), which casts to -1, so a missing file never
        // raises the largest size seen.
        largestSize = std::max<std::int64_t>(largestSize, static_cast<std::int64_t>(fs::file_size(path_, ec)));
        if (!original_.empty() && !ec) {
            const auto now = readFile(path_);
            // The size test comes first so that std::equal never reads past the end of a shorter
            // file. Once the flag is set it stays set for the rest of the wipe.
            contentReplaced = contentReplaced || now.size() < original_.size() ||
                              !std::equal(original_.begin(), original_.end(), now.begin());
        }
    }
    std::int64_t largestSize = 0;
    bool contentReplaced = false;

private:
    std::string path_;
    std::vector<std::uint8_t> original_;
};

// Returns the fragment size, or f_bsize when the fragment size is zero. Returns 0 when statvfs
// fails, which the test's ASSERT_GT rejects.
std::int64_t blockSizeOf(const fs::path& folder)
{
    struct statvfs vfs {};
    if (statvfs(folder.c_str(), &vfs) != 0)
        return 0;
    return static_cast<std::int64_t>(vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize);
}

// Describes one wipe case. With 4096-byte blocks, PartBlock makes a 4096 + 904 = 5000-byte file,
// whose wipe should cover 2 blocks, or 8192 bytes.
struct LengthCase {
    const char* name;
    std::int64_t blocks;     // file length in whole blocks ...
    std::int64_t extra;      // ... plus this many bytes
    std::int64_t wipeBlocks; // expected length of the overwritten area in blocks
};

// Names the case in test listings.
void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class WipeLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WipeLength, OverwritesWholeBlocksThreeTimesAndDeletes)
{
    const LengthCase& c = GetParam();
    TempDir dir;
    const std::int64_t block = blockSizeOf(dir.path());
    ASSERT_GT(block, 0);
    const std::string path = dir.file("secret.doc");
    // mixedData gives bytes that the wipe's overwrite will not match. This is what lets
    // contentReplaced detect the first pass.
    const auto original = mixedData(static_cast<std::size_t>(c.blocks * block + c.extra));
    writeFile(path, original);
    WatchingServices ui(path, original);

    EXPECT_EQ(wipeFile(path, ui), WipeResult::Wiped);
    const std::int64_t wipeLength = c.wipeBlocks * block;
    EXPECT_EQ(ui.largestSize, wipeLength);
    // With 4096-byte blocks, ManyWrites wipes 8 × 4096 = 32768 bytes. That takes (32768 + 9999) /
    // 10000 = 4 writes per pass, so 12 pumps over three passes.
    EXPECT_EQ(ui.pumps, 3 * ((wipeLength + 9999) / 10000)) << "one pump before each 10000-byte write";
    // An empty original is never compared by WatchingServices, so only non-empty files must show
    // replaced content.
    EXPECT_TRUE(original.empty() || ui.contentReplaced);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

// Empty expects one whole block: even a zero-length file is overwritten over one block before
// deletion.
INSTANTIATE_TEST_SUITE_P(Sizes, WipeLength,
                         ::testing::Values(LengthCase{"PartBlock", 1, 904, 2}, LengthCase{"ExactBlocks", 2, 0, 2},
                                           LengthCase{"Empty", 0, 0, 1}, LengthCase{"OneByte", 0, 1, 1},
                                           LengthCase{"ManyWrites", 7, 3, 8}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Wipe, LinkIsFollowedTheFileWipedAndTheLinkRemoved)
{
    TempDir dir;
    const std::string real = dir.file("real.doc");
    const std::string link = dir.file("link.doc");
    writeFile(real, mixedData(3000));
    fs::create_symlink(real, link);
    RecordingServices ui;
    EXPECT_EQ(wipeFile(link, ui), WipeResult::Wiped);
    // symlink_status looks at the link itself. fs::exists(link) would follow it and report false
    // once the real file is gone, even if the link remained.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(real));
}

TEST(Wipe, RefusesWhatCannotBeOpenedForWriting)
{
    TempDir dir;
    RecordingServices ui;
    EXPECT_EQ(wipeFile(dir.file("missing.doc"), ui), WipeResult::Untouched);
    // A missing file, a missing folder and a folder all give Untouched without any message. The
    // folder's contents must survive.
    EXPECT_EQ(wipeFile(dir.file("no-folder/file.doc"), ui), WipeResult::Untouched);
    const std::string folder = dir.file("a-folder");
    fs::create_directory(folder);
    writeFile(dir.file("a-folder/inside"), "kept");
    EXPECT_EQ(wipeFile(folder, ui), WipeResult::Untouched);
    EXPECT_EQ(readFile(dir.file("a-folder/inside")), std::vector<std::uint8_t>({'k', 'e', 'p', 't'}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Wipe, ReadOnlyFileIsLeftUntouched)
{
    TempDir dir;
    // Others get read and search rights on the folder so that the unprivileged child can reach the
    // file. The 0444 mode then leaves it no write bit.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string path = dir.file("readonly.doc");
    const auto original = mixedData(5000);
    writeFile(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    // Assertions in the child cannot reach the parent, so the outcome travels back as the child's
    // result: 0 for pass, 1 for fail.
    const int result = runUnprivileged([&] {
        RecordingServices ui;
        return wipeFile(path, ui) == WipeResult::Untouched && ui.messages.empty() ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), original);
}

TEST(Wipe, FailedWriteIsReportedAndTheFileStays)
{
    TempDir dir;
    const std::string path = dir.file("big.doc");
    writeFile(path, mixedData(30000));
    // Writes past 30001 bytes fail, so the rounding to whole blocks cannot be written.
    const int result = runWithFileSizeLimit(30001, [&] {
        RecordingServices ui;
        const WipeResult wiped = wipeFile(path, ui);
        // Exactly one message is allowed: the write failure, with no deletion message after it.
        return wiped == WipeResult::Failed && ui.ids() == std::vector<MessageId>{msg::kWipeWriteFailed} ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(path));
}

TEST(Wipe, FailedDeletionIsReportedAsAFailure)
{
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/victim.doc";
    writeFile(path, mixedData(100));
    // The wiping user may write the file but not remove names from its folder.
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    } else {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }

    const int result = runUnprivileged([&] {
        RecordingServices ui;
        const WipeResult wiped = wipeFile(path, ui);
        return wiped == WipeResult::Failed && ui.ids() == std::vector<MessageId>{msg::kWipeDeleteFailed} ? 0 : 1;
    });
    // Restores write permission on the folder so that its file can be removed afterwards.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
