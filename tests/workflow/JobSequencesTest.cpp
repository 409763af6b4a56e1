// Proves the order of the hide and unhide sequences as a progress page sees it: backup before the job, the wipe only
// after a successful job, times kept, no backup or kept times for a ".vef", and one file under two names refused.

#include "JobSequences.h"
#include "CarrierBackup.h"
#include "HeaderReader.h"
#include "MessageIds.h"
#include "RecordingServices.h"
#include "WorkflowFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingServices;
using test::TempDir;
using Journal = std::vector<std::string>;

// A write time 400 days back, computed once, so a time that was kept can be told apart from one
// the job set to the present.
const auto kOldTime = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);

// The journal entry RecordingServices records for a run's step label; each expected journal starts
// with it, for example kStepCompressHideEncrypt with a password and kStepCompressHide without.
std::string label(MessageId id)
{
    return RecordingServices::labelEntry(id);
}

// True when the entry appears anywhere in the journal; the tests use its absence to prove a step
// never ran.
bool journalHas(const RecordingServices& ui, const std::string& entry)
{
    return std::find(ui.journal.begin(), ui.journal.end(), entry) != ui.journal.end();
}

// A temp directory with a 25000-byte data file and a raw carrier; dir is declared first so it is
// built before data and carrier call dir.file, and reordering the members would use it unbuilt.
struct Files {
    TempDir dir;
    std::string data = dir.file("data.txt");
    std::string carrier = dir.file("carrier.raw");
    std::vector<std::uint8_t> dataBytes = test::mixedData(25000);

    // carrierSize defaults to 400000; a test passes a smaller value (3000) to make the job fail
    // for lack of room.
    explicit Files(std::size_t carrierSize = 400000)
    {
        test::writeFile(data, dataBytes);
        test::writeRawCarrier(carrier, carrierSize);
    }
};

// Reads the frame's header as the unhide pages do, then sets the restore name.
JobState readyToUnhide(const std::string& source, bool encryptedFile, const std::string& password,
                          const std::string& restorePath)
{
    JobState state = test::rawUnhideState(source);
    // A ".vef" must be marked as an encrypted file of kind EncryptedFile before its header is
    // read, matching how the encrypt-only hide wrote it.
    if (encryptedFile) {
        state.isEncryptedFile = true;
        state.carrierKind = CarrierKind::EncryptedFile;
    }
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_EQ(readHiddenHeader(state, password), HiddenHeaderOutcome::Done);
    // Set after the header is read, because reading the header replaces dataPath with the name
    // stored in the frame.
    state.dataPath = restorePath;
    return state;
}

// The journal first shows each chosen step idle, then runs backup, job and wipe in that order,
// then "finished"; the data file is wiped, the backup holds the carrier as it was, and its time is
// set back.
TEST(HideSequence, BackupJobWipeInOrderAndTimesKept)
{
    Files f;
    const auto carrierBefore = readFile(f.carrier);
    fs::last_write_time(f.carrier, kOldTime);
    JobState state = test::rawHideState(f.carrier, f.data, "secret");
    state.doBackup = true;
    state.doWipe = true;
    state.keepCarrierTimes = true;
    RecordingServices ui;

    const JobOutcome outcome = runHideJob(state, ui);

    EXPECT_TRUE(outcome.jobDone);
    EXPECT_FALSE(outcome.wipeFailed);
    EXPECT_TRUE(allDone(outcome));
    EXPECT_EQ(ui.journal, (Journal{label(msg::kStepCompressHideEncrypt), "begin hide", "backup idle", "job idle",
                                   "wipe idle", "backup running", "backup idle", "job running", "job idle",
                                   "wipe running", "wipe idle", "finished"}));
    EXPECT_FALSE(fs::exists(f.data));
    EXPECT_EQ(readFile(backupPathFor(f.carrier)), carrierBefore);
    EXPECT_NE(readFile(f.carrier), carrierBefore);
    EXPECT_EQ(fs::last_write_time(f.carrier), kOldTime);

    // What was hidden comes back.
    const std::string restored = f.dir.file("restored.txt");
    // Unhiding with the same password proves the hidden frame is intact after the times were
    // restored.
    JobState unhide = readyToUnhide(f.carrier, false, "secret", restored);
    RecordingServices ui2;
    EXPECT_TRUE(runUnhideJob(unhide, ui2).jobDone);
    EXPECT_EQ(readFile(restored), f.dataBytes);
}

// With no password, backup or wipe chosen, both extra steps show "notchosen", only the job runs,
// the data stays and no backup file appears.
TEST(HideSequence, WithoutPasswordAndChoicesOnlyTheJobRuns)
{
    Files f;
    JobState state = test::rawHideState(f.carrier, f.data, "");
    RecordingServices ui;

    EXPECT_TRUE(runHideJob(state, ui).jobDone);
    EXPECT_EQ(ui.journal, (Journal{label(msg::kStepCompressHide), "begin hide", "backup notchosen", "job idle",
                                   "wipe notchosen", "job running", "job idle", "finished"}));
    EXPECT_EQ(readFile(f.data), f.dataBytes);
    EXPECT_FALSE(fs::exists(backupPathFor(f.carrier)));
}

// doHide is false and carrierPath names the ".vef", while doBackup and keepCarrierTimes are left
// true; both must be ignored, so no backup exists and the file's time moves away from kOldTime.
TEST(HideSequence, EncryptOnlyNeverBacksUpNorKeepsTimesOfTheVef)
{
    Files f;
    // An older file of the ".vef"'s name, and choices left over from a visit to the carrier page.
    const std::string vef = f.dir.file("data.txt.vef");
    test::writeFile(vef, std::string("an older file"));
    fs::last_write_time(vef, kOldTime);
    JobState state = test::rawHideState(f.carrier, f.data, "secret");
    state.doHide = false;
    state.carrierPath = vef;
    state.doBackup = true;
    state.keepCarrierTimes = true;
    RecordingServices ui;

    EXPECT_TRUE(runHideJob(state, ui).jobDone);
    EXPECT_EQ(ui.journal, (Journal{label(msg::kStepCompressEncrypt), "begin hide", "backup notchosen", "job idle",
                                   "wipe notchosen", "job running", "job idle", "finished"}));
    EXPECT_FALSE(fs::exists(backupPathFor(vef)));
    EXPECT_NE(fs::last_write_time(vef), kOldTime);

    const std::string restored = f.dir.file("restored.txt");
    JobState unhide = readyToUnhide(vef, true, "secret", restored);
    RecordingServices ui2;
    EXPECT_TRUE(runUnhideJob(unhide, ui2).jobDone);
    EXPECT_EQ(ui2.journal.front(), label(msg::kStepDecompressDecrypt));
    EXPECT_EQ(readFile(restored), f.dataBytes);
}

// A job that fails leaves the wipe unrun, the data unchanged and the carrier's time still
// kOldTime, and the journal still ends with "finished".
TEST(HideSequence, FailedJobNeverWipesAndStillFinishes)
{
    Files f(3000); // far too small for 25000 bytes of data
    fs::last_write_time(f.carrier, kOldTime);
    JobState state = test::rawHideState(f.carrier, f.data, "secret");
    state.doWipe = true;
    state.keepCarrierTimes = true;
    RecordingServices ui;

    const JobOutcome outcome = runHideJob(state, ui);

    EXPECT_FALSE(outcome.jobDone);
    EXPECT_FALSE(journalHas(ui, "wipe running"));
    EXPECT_FALSE(journalHas(ui, RecordingServices::messageEntry(msg::kDataWipeFailed)));
    EXPECT_EQ(ui.journal.back(), "finished");
    EXPECT_EQ(readFile(f.data), f.dataBytes);
    EXPECT_EQ(fs::last_write_time(f.carrier), kOldTime);
}

// Moves the carrier away once the job has run, so that its times cannot be set back.
class CarrierTakingServices : public RecordingServices {
public:
    CarrierTakingServices(std::string carrier, std::string elsewhere)
        : carrier_(std::move(carrier)), elsewhere_(std::move(elsewhere))
    {
    }
    // Records the step first, then renames the carrier once the job goes from Running to Idle;
    // jobStarted_ is needed because the job is also shown Idle before it starts, and renaming then
    // would make the job itself fail.
    void setStepState(JobStep step, StepState state) override
    {
        RecordingServices::setStepState(step, state);
        if (step == JobStep::Job && state == StepState::Running)
            jobStarted_ = true;
        if (step == JobStep::Job && state == StepState::Idle && jobStarted_)
            fs::rename(carrier_, elsewhere_);
    }

private:
    bool jobStarted_ = false;
    std::string carrier_;
    std::string elsewhere_;
};

// The job succeeds but its times cannot be set back: timesNotRestored is set, allDone is false,
// and the single message names the carrier's path.
TEST(HideSequence, TimesThatCannotBeSetBackAreReported)
{
    Files f;
    fs::last_write_time(f.carrier, kOldTime);
    JobState state = test::rawHideState(f.carrier, f.data, "secret");
    state.keepCarrierTimes = true;
    CarrierTakingServices ui(f.carrier, f.dir.file("moved.raw"));

    const JobOutcome outcome = runHideJob(state, ui);

    EXPECT_TRUE(outcome.jobDone);
    EXPECT_TRUE(outcome.timesNotRestored);
    EXPECT_FALSE(allDone(outcome));
    EXPECT_EQ(ui.ids(), std::vector<MessageId>{msg::kCarrierTimesNotRestored});
    EXPECT_NE(ui.messages.back().text.find(f.carrier), std::string::npos);
    EXPECT_EQ(ui.journal.back(), "finished");
}

TEST(HideSequence, OneFileUnderTwoNamesIsRefusedBeforeTheJob)
{
    struct Case {
        int doHide;
        MessageId expected;
    };
    // A symlink to the data file stands in as carrier or ".vef"; doHide 1 expects
    // kCarrierIsDataFile and 0 expects kEncryptedNameIsDataFile, both before the job, so the data
    // survives despite doWipe.
    for (const Case c : {Case{1, msg::kCarrierIsDataFile}, Case{0, msg::kEncryptedNameIsDataFile}}) {
        Files f;
        const std::string link = f.dir.file("link.raw");
        fs::create_symlink(f.data, link);
        JobState state = test::rawHideState(f.carrier, f.data, "secret");
        state.doHide = c.doHide;
        state.carrierPath = link;
        state.doWipe = true;
        RecordingServices ui;

        EXPECT_FALSE(runHideJob(state, ui).jobDone);
        EXPECT_EQ(ui.ids(), std::vector<MessageId>{c.expected});
        EXPECT_EQ(readFile(f.data), f.dataBytes);
    }
}

// An unhide has no backup step; after a successful job the wipe removes the source carrier itself.
TEST(UnhideSequence, JobThenWipeOfTheSource)
{
    Files f;
    JobState hide = test::rawHideState(f.carrier, f.data, "secret");
    RecordingServices ui;
    ASSERT_TRUE(runHideJob(hide, ui).jobDone);

    const std::string restored = f.dir.file("restored.txt");
    JobState state = readyToUnhide(f.carrier, false, "secret", restored);
    state.doWipe = true;
    RecordingServices ui2;
    const JobOutcome outcome = runUnhideJob(state, ui2);

    EXPECT_TRUE(outcome.jobDone);
    EXPECT_EQ(ui2.journal, (Journal{label(msg::kStepDecompressDecryptUnhide), "begin unhide", "job idle", "wipe idle",
                                    "job running", "job idle", "wipe running", "wipe idle", "finished"}));
    EXPECT_EQ(readFile(restored), f.dataBytes);
    EXPECT_FALSE(fs::exists(f.carrier));
}

TEST(UnhideSequence, DamagedSourceIsKept)
{
    Files f;
    JobState hide = test::rawHideState(f.carrier, f.data, "secret");
    RecordingServices ui;
    ASSERT_TRUE(runHideJob(hide, ui).jobDone);
    // The password page read the header and the first block; then the sample bits that
    // carry that block's compressed bytes are flipped, before the job reads them again.
    JobState state = readyToUnhide(f.carrier, false, "secret", f.dir.file("restored.txt"));
    auto bytes = readFile(f.carrier);
    for (std::size_t k = 54 + 8 * 40; k < 54 + 8 * 400; ++k)
        bytes[k] ^= 1;
    test::writeFile(f.carrier, bytes);
    state.doWipe = true;
    RecordingServices ui2;
    const JobOutcome outcome = runUnhideJob(state, ui2);

    // The failed job leaves the damaged carrier untouched, runs no wipe, shows one message and
    // keeps no partial restore file, so incompletePath stays empty.
    EXPECT_FALSE(outcome.jobDone);
    EXPECT_FALSE(journalHas(ui2, "wipe running"));
    EXPECT_EQ(ui2.journal.back(), "finished");
    EXPECT_EQ(readFile(f.carrier), bytes);
    EXPECT_EQ(ui2.ids(), std::vector<MessageId>{msg::kDamagedOrWrongPassword});
    EXPECT_FALSE(fs::exists(f.dir.file("restored.txt"))) << "nothing was restored, so nothing is kept";
    EXPECT_EQ(state.incompletePath, "");
}

// The restore name is a symlink to the carrier, so restoring would overwrite the source; it is
// refused with kRestoreIsCarrierFile and the carrier's bytes stay as they were.
TEST(UnhideSequence, RestoringOverTheSourceIsRefused)
{
    Files f;
    JobState hide = test::rawHideState(f.carrier, f.data, "secret");
    RecordingServices ui;
    ASSERT_TRUE(runHideJob(hide, ui).jobDone);
    const auto carrierBytes = readFile(f.carrier);
    const std::string link = f.dir.file("restored.txt");
    fs::create_symlink(f.carrier, link);

    JobState state = readyToUnhide(f.carrier, false, "secret", link);
    state.doWipe = true;
    RecordingServices ui2;

    EXPECT_FALSE(runUnhideJob(state, ui2).jobDone);
    EXPECT_EQ(ui2.ids(), std::vector<MessageId>{msg::kRestoreIsCarrierFile});
    EXPECT_EQ(readFile(f.carrier), carrierBytes);
}

} // namespace
} // namespace velmoran
