// Proves that a whole unhide run through the wizard gives back, byte for byte, what the engine hid in every kind of
// carrier and in a ".vef", moves the progress page through its states, wipes the source only after success, ends a
// failed run on "Finished." with Next and an honest finish page, and that the finish page's actions work.
#include "UnhideHarness.h"

#include "../cli/CarrierFiles.h"
#include "JobStepsView.h"
#include "MessageIds.h"
#include "Messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

// The one password handed both to the fixture's hide and encrypt helpers and to the wizard's
// password page, so every run unlocks what it hid.
constexpr const char* kPassword = "violet ladder";

// How the progress page looks at one moment.
struct ProgressLook {
    // One snapshot taken by look(): whether the job and wipe arrows and the finished label are
    // shown, the sheet's wizard-button flags, and whether Cancel is enabled. The defaulted == lets
    // sampling drop repeats and lets EXPECT_EQ compare whole snapshots.
    bool jobMarker = false;
    bool wipeMarker = false;
    bool finished = false;
    int buttons = 0;
    bool cancel = false;
    bool operator==(const ProgressLook&) const = default;
};

// Lets gtest print a differing ProgressLook field by field. The no-wipe test also streams each
// sample into its failure message with it.
std::ostream& operator<<(std::ostream& out, const ProgressLook& l)
{
    return out << "{job " << l.jobMarker << ", wipe " << l.wipeMarker << ", finished " << l.finished << ", buttons "
               << l.buttons << ", cancel " << l.cancel << "}";
}

// Adds progress-page inspection and the common end of a run to the unhide fixture. The restore
// target is always the recorded name "report.doc" in the test folder.
class UnhideRunTest : public UnhideTest {
protected:
    // Summary, progress, finish: the end of every route.
    void runFromSummary()
    {
        // A fatal assertion here returns only from this helper, not from the test. Callers must
        // therefore reach the restore-name page first, through toRestoreName.
        ASSERT_EQ(active(), page::kRestoreName);
        next();
        ASSERT_EQ(active(), page::kUnhideSummary);
        next();
        ASSERT_EQ(active(), page::kUnhideProgress);
        // By the time the summary's Next returns, the run has ended. Both markers are hidden,
        // "Finished." is shown, Next is the only button, and Cancel is disabled.
        EXPECT_EQ(look(), (ProgressLook{false, false, true, CMyPropertySheet::Next, false}));
        next();
        ASSERT_EQ(active(), page::kUnhideFinish);
    }

    // Finds each control by object name. findChild returns null for a name the page lacks, so
    // these names must match the page's controls.
    ProgressLook look()
    {
        CPropertyPage* progress = sheet().page(page::kUnhideProgress);
        const auto shown = [&](const char* name) {
            // Reads the widget's own hidden flag rather than isVisible(), so the answer does not
            // depend on whether the sheet's window is on screen.
            return !progress->findChild<QWidget*>(QString::fromLatin1(name))->isHidden();
        };
        // The values follow the declaration order of ProgressLook's fields, because the return
        // uses aggregate initialisation.
        return {shown("jobArrow"), shown("wipeArrow"), shown("finishedLabel"), sheet().wizardButtons(),
                sheet().cancelButton()->isEnabled()};
    }

    QWidget* progressControl(const char* name)
    {
        // Returns a plain QWidget. Callers static_cast it to QLabel or QProgressBar, which holds
        // only for controls of that type.
        return sheet().page(page::kUnhideProgress)->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Every look the progress page has each time the event loop runs during the job,
    // without repeats; the sampling starts with the summary's Next.
    std::vector<ProgressLook> runSampling()
    {
        std::vector<ProgressLook> looks;
        QTimer sampler;
        // A zero-interval timer fires each time the event loop runs. Samples are therefore taken
        // only while next() pumps the loop during the job, never after it returns.
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // Skips ticks that come before the wizard has switched to the progress page.
            if (active() != page::kUnhideProgress)
                return;
            const ProgressLook now = look();
            // Only consecutive duplicates are dropped. A look that comes back later, such as both
            // markers hidden between steps, is recorded again.
            if (looks.empty() || !(looks.back() == now))
                looks.push_back(now);
        });
        sampler.start();
        // The summary's Next starts the job. The stack-local timer stops when it is destroyed at
        // the return.
        next();
        return looks;
    }

    // The restore page proposes the recorded name inside the test folder, so this is where every
    // successful run writes.
    std::string restored() const { return dir.file("report.doc"); }
};

// geometry.kind picks the route. EncryptedFile builds a ".vef" and leaves make null. Unsupported
// hides with the given geometry and goes through the geometry page. Any other kind lets
// identification find the geometry.
struct KindCase {
    const char* name;
    const char* fileName;
    std::vector<std::uint8_t> (*make)();
    Carrier geometry; // kind None: as identification finds it
    const char* password;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

// Kind None means "as identification finds it". Its two numbers are never read, because only the
// Unsupported case passes geometry on.
const Carrier kIdentified{CarrierKind::None, 0, 0};

class UnhideKindTest : public UnhideRunTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UnhideKindTest, RestoresWhatTheEngineHid)
{
    const KindCase& c = GetParam();
    // Decides both which helper writes the source and whether the route passes through the
    // unsupported-carrier page.
    const bool unsupported = c.geometry.kind == CarrierKind::Unsupported;
    std::string source;
    if (c.geometry.kind == CarrierKind::EncryptedFile)
        source = encryptedAs(c.fileName, c.password);
    else if (unsupported)
        source = hiddenIn(c.fileName, c.make(), c.geometry, c.password);
    else
        source = hiddenIn(c.fileName, c.make(), c.password);
    // A copy of the source taken before the run, so the test can show that unhiding only reads the
    // source.
    const std::vector<std::uint8_t> sourceBytes = readFile(source);

    // Wipe is off here, so the source must still exist, unchanged, after the run.
    toRestoreName(source, c.password, false, unsupported ? &c.geometry : nullptr);
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), restored());
    runFromSummary();

    // Only the unsupported route asks a question, the one about opening an unrecognised file.
    // Every other kind runs without any message.
    EXPECT_EQ(messageIds(),
              unsupported ? std::vector<MessageId>{msg::kAskUnhideFromUnsupported} : std::vector<MessageId>{});
    EXPECT_EQ(readFile(restored()), data);
    EXPECT_EQ(readFile(source), sourceBytes) << "the source is only read";
    EXPECT_EQ(control<QLabel>("messageLabel")->text().toStdString(), loadString(msg::kUnhideFinished));
    EXPECT_TRUE(control<QPushButton>("viewButton")->isEnabled());
}

// The Wav row hides with an empty password, which takes the route where no password is needed.
// Each test instance is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnhideKindTest,
    ::testing::Values(KindCase{"Vef", "report.doc.VEF", nullptr, Carrier{CarrierKind::EncryptedFile, 0, 0}, kPassword},
                      KindCase{"Bitmap24", "photo.bmp", [] { return bmpFile(200, 200, 24); }, kIdentified, kPassword},
                      KindCase{"Bitmap8", "palette.bmp", [] { return bmpFile(200, 200, 8); }, kIdentified, kPassword},
                      KindCase{"WavWithoutPassword", "sound.wav", [] { return wavFile(60000); }, kIdentified, ""},
                      KindCase{"Voc", "voice.voc", [] { return vocFile(60000); }, kIdentified, kPassword},
                      KindCase{"Text", "letter.txt", [] { return textFile(6000); }, kIdentified, kPassword},
                      KindCase{"Unsupported", "blob.dat", [] { return rawFile(120000); },
                               Carrier{CarrierKind::Unsupported, 16, 100}, kPassword}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

TEST_F(UnhideRunTest, WipeFollowsTheRestoreAndTheProgressPageShowsEachState)
{
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    // Wipe is on, so the progress page passes through a wipe step after the job.
    toRestoreName(vef, kPassword, true);
    next();
    ASSERT_EQ(active(), page::kUnhideSummary);
    const std::vector<ProgressLook> looks = runSampling();
    ASSERT_EQ(active(), page::kUnhideProgress);
    // Between two steps, and before "Finished.", both markers are hidden for a moment.
    const std::vector<ProgressLook> expected = {
        {false, false, false, 0, false},                                 // activated
        {true, false, false, 0, false},                                  // job running
        {false, false, false, 0, false}, {false, true, false, 0, false}, // wiping
        {false, false, false, 0, false},
    };
    EXPECT_EQ(looks, expected);
    EXPECT_EQ(look(), (ProgressLook{false, false, true, CMyPropertySheet::Next, false})) << "ended";
    // A ".vef" run's job label leaves out "unhiding", unlike the carrier run's label in the
    // no-wipe test.
    EXPECT_EQ(static_cast<QLabel*>(progressControl("jobLabel"))->text(),
              QStringLiteral("Decompressing and decrypting data..."));
    EXPECT_TRUE(progressControl("wipeLabel")->isEnabled());
    EXPECT_EQ(static_cast<QProgressBar*>(progressControl("progressBar"))->value(), 100);
    EXPECT_TRUE(messageIds().empty());
    EXPECT_FALSE(fs::exists(vef)) << "wiped after a successful restore";
    EXPECT_EQ(readFile(restored()), data);
}

TEST_F(UnhideRunTest, WithoutWipeTheWipeLineStaysGrey)
{
    const std::string bitmap = hiddenIn("photo.bmp", bmpFile(200, 200, 24), kPassword);
    toRestoreName(bitmap, kPassword, false);
    // Moves from the restore-name page to the summary. The Next inside runSampling then starts the
    // job.
    next();
    // A second zero-interval timer. Both this one and the one in runSampling fire while next()
    // pumps the event loop, so the wipe label is watched for the whole run.
    bool wipeLabelEverEnabled = false;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (active() == page::kUnhideProgress && progressControl("wipeLabel")->isEnabled())
            wipeLabelEverEnabled = true;
    });
    sampler.start();
    const std::vector<ProgressLook> looks = runSampling();
    EXPECT_FALSE(wipeLabelEverEnabled);
    EXPECT_FALSE(progressControl("wipeLabel")->isEnabled());
    for (const ProgressLook& l : looks)
        EXPECT_FALSE(l.wipeMarker) << l;
    EXPECT_EQ(static_cast<QLabel*>(progressControl("jobLabel"))->text(),
              QStringLiteral("Decompressing, decrypting and unhiding data..."));
    EXPECT_TRUE(fs::exists(bitmap));
}

TEST_F(UnhideRunTest, FailedJobEndsOnFinishedWithoutWipeAndTheFinishPageSaysSo)
{
    // Three blocks; the last byte of the file belongs to the third block's check sum.
    data = mixedData(25000);
    writeFile(dataPath, data);
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    std::vector<std::uint8_t> bytes = readFile(vef);
    // Flipping every bit of the last byte spoils the third block's check sum and leaves the first
    // two blocks intact.
    bytes.back() ^= 0xFF;
    writeFile(vef, bytes);

    toRestoreName(vef, kPassword, true);
    ProgressLook duringMessage;
    // Runs while each box is up, recording the progress page at that moment. This is how the test
    // shows the failure is reported mid-run.
    modal().onMessage = [&](const ScriptedModal::Shown&) { duringMessage = look(); };
    runFromSummary();
    // Two messages in order: first the damaged-or-wrong-password report, then the notice that the
    // incomplete restore was kept.
    ASSERT_EQ(messageIds(), (std::vector<MessageId>{msg::kDamagedOrWrongPassword, msg::kRestoreKeptIncomplete}));
    EXPECT_EQ(duringMessage, (ProgressLook{true, false, false, 0, false})) << "the job reports while it runs";
    EXPECT_TRUE(fs::exists(vef)) << "a failed restore never wipes its source";
    EXPECT_EQ(readFile(vef), bytes);
    // Nothing under the restore's name; the first two blocks under a name of their own.
    EXPECT_FALSE(fs::exists(restored()));
    // The partial output is renamed to the restore name plus ".incomplete", so the chosen name
    // itself stays free.
    const std::string kept = restored() + ".incomplete";
    EXPECT_EQ(readFile(kept), std::vector<std::uint8_t>(data.begin(), data.begin() + 20000))
        << "the first two blocks stay";
    // The bar stops strictly between 0 and 100, where the third block failed.
    const int bar = static_cast<QProgressBar*>(progressControl("progressBar"))->value();
    EXPECT_GT(bar, 0);
    EXPECT_LT(bar, 100);

    const std::string message = control<QLabel>("messageLabel")->text().toStdString();
    EXPECT_EQ(message, formatMessage(msg::kUnhideNotFinished, kept));
    EXPECT_EQ(message.find("successfully"), std::string::npos);
    // There is no restored file to open, so View and its label are disabled. Explore still opens
    // the folder.
    EXPECT_FALSE(control<QPushButton>("viewButton")->isEnabled());
    EXPECT_FALSE(control<QLabel>("viewLabel")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("exploreButton")->isEnabled());
}

TEST_F(UnhideRunTest, AWipeThatFailsNamesTheCarrierAndTheRunCountsAsDone)
{
    // Three blocks again, so there is a moment when the bar has left 0 but the job is still
    // reading.
    data = mixedData(25000);
    writeFile(dataPath, data);
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    toRestoreName(vef, kPassword, true);
    next();
    // Once the job has restored its first block it reads on from the open file; a folder
    // put in the file's place then makes the wipe fail, also for root.
    bool swapped = false;
    QTimer swapper;
    swapper.setInterval(0);
    QObject::connect(&swapper, &QTimer::timeout, [&] {
        auto* bar = static_cast<QProgressBar*>(progressControl("progressBar"));
        // Waits until the bar has moved, which means at least one block has been restored, and
        // swaps only once.
        if (swapped || active() != page::kUnhideProgress || bar->value() == 0)
            return;
        // Moves the file away and puts a folder at its path. The job keeps reading from its open
        // handle, but the wipe later meets a folder and fails.
        fs::rename(vef, dir.file("moved.vef"));
        fs::create_directory(vef);
        swapped = true;
    });
    swapper.start();
    next();
    // If the job ended before any tick saw the bar move, the swap never happened and the rest
    // would prove nothing.
    ASSERT_TRUE(swapped);
    ASSERT_FALSE(messageIds().empty());
    EXPECT_EQ(messageIds().back(), msg::kCarrierWipeFailed);
    // The wipe failure comes in the application's plain box: its name as caption and no icon.
    EXPECT_EQ(modal().messages.back().caption, QStringLiteral("Velmoran"));
    EXPECT_EQ(modal().messages.back().icon, MessageIcon::None);
    EXPECT_EQ(readFile(restored()), data);
    // A failed wipe still counts as a successful run, so the finish page shows the normal finished
    // text.
    next();
    ASSERT_EQ(active(), page::kUnhideFinish);
    EXPECT_EQ(control<QLabel>("messageLabel")->text().toStdString(), loadString(msg::kUnhideFinished));
}

TEST_F(UnhideRunTest, BackFromTheSummaryToChangeTheName)
{
    // The upper-case name appears in the summary exactly as the file is named, and only its bare
    // name.
    const std::string bitmap = hiddenIn("HOLIDAY.BMP", bmpFile(200, 200, 24), kPassword);
    toRestoreName(bitmap, kPassword, true);
    next();
    ASSERT_EQ(active(), page::kUnhideSummary);
    EXPECT_EQ(control<QLabel>("summaryLabel")->text().toStdString(),
              "Velmoran will unhide data from inside the carrier file 'HOLIDAY.BMP' to 'report.doc'\n\n"
              "- The carrier file will be wiped from your hard disk.\n"
              "\nClick 'Next' to start the process or 'Cancel' to abort.");
    back();
    ASSERT_EQ(active(), page::kRestoreName);
    // The summary is composed again each time the page is entered, so going back and renaming
    // changes its text.
    type("restoreFileEdit", dir.file("renamed.doc"));
    next();
    ASSERT_EQ(active(), page::kUnhideSummary);
    EXPECT_TRUE(control<QLabel>("summaryLabel")->text().contains(QStringLiteral("to 'renamed.doc'\n\n")));
}

TEST_F(UnhideRunTest, FinishPageExploresAndViews)
{
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    toRestoreName(vef, kPassword);
    runFromSummary();
    click("exploreButton");
    click("viewButton");
    // The scripted modal records each URL opened: first the test folder from Explore, then the
    // restored file from View.
    ASSERT_EQ(modal().urls.size(), 2u);
    EXPECT_EQ(modal().urls[0], QUrl::fromLocalFile(fromStd(dir.path().string())));
    EXPECT_EQ(modal().urls[1], QUrl::fromLocalFile(fromStd(restored())));
    EXPECT_TRUE(messageIds().empty());

    // With opening made to fail, each action reports its own message instead.
    modal().openUrlSucceeds = false;
    click("exploreButton");
    click("viewButton");
    EXPECT_EQ(messageIds(), (std::vector<MessageId>{msg::kExplorerFailed, msg::kCannotDisplayFile}));

    // The explore button shows its icon alone; its caption's mnemonic still presses it.
    modal().openUrlSucceeds = true;
    // The Alt shortcut reaches the button only when the sheet is the active window, hence the
    // wait.
    sheet().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet()));
    QTest::keyClick(&sheet(), Qt::Key_E, Qt::AltModifier);
    // Two successful opens plus two failed ones already recorded make four, so the shortcut's open
    // is the fifth. The wait allows up to 2000 ms for the key to be handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return modal().urls.size() == 5u; }, 2000));
    EXPECT_EQ(modal().urls.back(), QUrl::fromLocalFile(fromStd(dir.path().string())));
}

} // namespace
} // namespace velmoran::test
