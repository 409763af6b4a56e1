// Proves that the carrier backup lands beside the carrier whatever the current folder, asks
// before it replaces an older backup, and never loses that older backup.
#include "CarrierBackup.h"
#include "ChildProcess.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "StringTable.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmoran;
using namespace velmoran::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test starts with a 70000-byte carrier and a state that asks for a backup. The expected
// backup path is "Copy of holiday.bmp" in the same temporary folder.
class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        carrier = dir.file("holiday.bmp");
        backup = dir.file("Copy of holiday.bmp");
        writeFile(carrier, carrierBytes);
        // 0640 differs from the 0644 a new file gets under the common 022 umask, so a matching
        // backup mode shows the bits were copied.
        ASSERT_EQ(chmod(carrier.c_str(), 0640), 0);
        state.doBackup = true;
        state.carrierPath = carrier;
        state.carrierFileName = "holiday.bmp";
    }

    // Counts entries in the test folder. A result of 2 means only the carrier and its backup
    // exist, with no leftover temporary file.
    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    }

    TempDir dir;
    std::string carrier;
    std::string backup;
    // Different sizes and seeds, so the older backup can never be mistaken for a fresh copy.
    const Bytes carrierBytes = mixedData(70000, 3);
    const Bytes olderBackup = mixedData(500, 9);
    JobState state;
    RecordingServices ui;
};

TEST_F(Backup, IsMadeBesideTheCarrierWhateverTheCurrentFolder)
{
    TempDir elsewhere;
    // The current folder is process-wide, so it is put back straight after the call, before any
    // assertion can end the test.
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.path());
    const BackupResult result = backupCarrier(state, ui);
    fs::current_path(before);

    EXPECT_EQ(result, BackupResult::Created);
    EXPECT_EQ(readFile(backup), carrierBytes);
    struct stat st {};
    ASSERT_EQ(stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing may be created in the current folder.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(filesInFolder(), 2u);
}

TEST_F(Backup, KeepsTheCarriersDateAndTime)
{
    // A date long past, to the nanosecond: a copy dated now would not match it.
    const timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    // times[0] is the access time and times[1] the modification time.
    ASSERT_EQ(utimensat(AT_FDCWD, carrier.c_str(), times, 0), 0);
    ASSERT_EQ(backupCarrier(state, ui), BackupResult::Created);
    struct stat st {};
    ASSERT_EQ(stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
}

TEST_F(Backup, NotAskedForDoesNothing)
{
    state.doBackup = false;
    EXPECT_EQ(backupCarrier(state, ui), BackupResult::NotRequested);
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(Backup, OlderBackupReplacedAfterYes)
{
    writeFile(backup, olderBackup);
    // The scripted answer to the overwrite question.
    ui.answers = {Answer::Yes};
    EXPECT_EQ(backupCarrier(state, ui), BackupResult::Created);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kAskOverwriteBackup});
    EXPECT_EQ(ui.messages[0].text, loadString(msg::kAskOverwriteBackup));
    EXPECT_EQ(ui.messages[0].style.caption, MessageCaption::Title);
    EXPECT_EQ(ui.messages[0].style.icon, MessageIcon::Question);
    EXPECT_EQ(readFile(backup), carrierBytes);
    EXPECT_EQ(filesInFolder(), 2u);
}

TEST_F(Backup, OlderBackupKeptAfterNo)
{
    writeFile(backup, olderBackup);
    ui.answers = {Answer::No};
    EXPECT_EQ(backupCarrier(state, ui), BackupResult::Declined);
    // Declining asks first, then warns that no backup was made.
    EXPECT_EQ(ui.ids(), (std::vector<MessageId>{msg::kAskOverwriteBackup, msg::kNoBackupCreated}));
    EXPECT_EQ(ui.messages[1].style.icon, MessageIcon::Exclamation);
    EXPECT_EQ(readFile(backup), olderBackup);
}

TEST_F(Backup, UnreadableCarrierWithoutOlderBackupIsReported)
{
    fs::remove(carrier);
    fs::create_directory(carrier); // a folder in the carrier's place: unreadable for root too
    EXPECT_EQ(backupCarrier(state, ui), BackupResult::Failed);
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kBackupFailed});
    // A failed copy must not leave a partial backup.
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(Backup, FailedReplacementKeepsTheOlderBackup)
{
    writeFile(backup, olderBackup);
    // The copy of the 70000-byte carrier breaks off at 40000 bytes.
    const int result = runWithFileSizeLimit(40000, [&] {
        RecordingServices child;
        child.answers = {Answer::Yes};
        const BackupResult r = backupCarrier(state, child);
        const std::vector<MessageId> expected{msg::kAskOverwriteBackup, msg::kBackupFailed};
        return r == BackupResult::Failed && child.ids() == expected ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(backup), olderBackup);
    // With 2 entries, the carrier and the old backup are the only things left.
    EXPECT_EQ(filesInFolder(), 2u) << "the broken copy must not stay behind";
}

TEST(BackupName, CopyOfTheNameInTheCarriersFolder)
{
    // Prefixes "Copy of " to the file name, keeping its folder and letter case. A bare name gets
    // the folder ".".
    EXPECT_EQ(backupPathFor("/data/pics/Beach.BMP"), "/data/pics/Copy of Beach.BMP");
    EXPECT_EQ(backupPathFor("Beach.bmp"), "./Copy of Beach.bmp");
}

} // namespace
