// Proves that a whole hide or encrypt run through the wizard writes a carrier or ".vef" the engine reads back, wipes
// the data file only after success, makes the backup, keeps the carrier's times (also across a picture conversion),
// and that the finish page tells a failed run from a successful one; and that the strong-protection box needs a
// password and writes format 2.
#include "WizardHarness.h"
#include "MessageIds.h"

#include "../cli/CarrierFiles.h"
#include "../engine/EngineHarness.h"
#include "CDialogHide6.h"
#include "CarrierBackup.h"
#include "CarrierIdentification.h"
#include "JobSequences.h"
#include "StrongFormat.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace velmoran::test {
namespace {

// The one password used both to hide and later to restore in the password routes.
constexpr const char* kPassword = "correct horse";

class RunTest : public WizardTest {
protected:
    // Keeps the data bytes so each restore can be compared with them.
    void SetUp() override
    {
        WizardTest::SetUp();
        data = mixedData(3000);
        dataPath = dir.file("report.doc");
        writeFile(dataPath, data);
    }

    // Summary, progress, finish: the end of every route.
    void runFromSummary()
    {
        // Every hide or encrypt route ends on the summary; the press from it runs the job.
        ASSERT_EQ(active(), page::kHideSummary);
        next();
        ASSERT_EQ(active(), page::kHideProgress);
        EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Next);
        // The job has already ended by the time the progress page shows, as its finished line is
        // visible.
        EXPECT_TRUE(control<QLabel>("finishedLabel")->isVisible());
        next();
        ASSERT_EQ(active(), page::kHideFinish);
    }

    // Runs the engine's unhide on the written file into restored.doc, then checks the name
    // recorded inside and the bytes against the data. On failure it prints how many messages the
    // unhide raised.
    void expectRestores(const Carrier& carrier, const std::string& source, const std::string& password)
    {
        RecordingServices ui;
        const std::string out = dir.file("restored.doc");
        const UnhideResult r = runUnhide(carrier, source, out, password, ui);
        ASSERT_TRUE(r.restored) << "messages: " << ui.ids().size();
        EXPECT_EQ(r.recordedName, "report.doc");
        EXPECT_EQ(readFile(out), data);
    }

    // The carrier as the unhide side identifies it.
    static Carrier identified(const std::string& path)
    {
        // Only the carrier path is set. Identification fills the carrier's kind, bits and header
        // size, which a restore then uses to read the file as the unhide side would.
        JobState s;
        s.carrierPath = path;
        RecordingServices ui;
        EXPECT_TRUE(identifyAndHandleCarrierFile(s, ui, true));
        return Carrier{s.carrierKind, s.carrierBits, s.carrierHeaderSize};
    }

    std::vector<std::uint8_t> data;
    std::string dataPath;
};

TEST_F(RunTest, EncryptOnlyWritesAVefAndWipesTheDataFile)
{
    toDataFile();
    // Encrypt and wipe, no hide: three presses pass the data, password and name pages to the
    // summary.
    fillDataFile(dataPath, false, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    next(); // the proposed name: report.doc.vef in the current folder
    runFromSummary();
    const std::string vef = dir.file("report.doc.vef");
    EXPECT_TRUE(messageIds().empty());
    // The data file is gone because the job succeeded and a wipe was asked for.
    EXPECT_FALSE(std::filesystem::exists(dataPath)) << "wiped after success";
    EXPECT_FALSE(control<QPushButton>("reviewButton")->isEnabled()) << "no review of a .vef";
    EXPECT_TRUE(control<QPushButton>("exploreButton")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("detailsButton")->isVisible()) << "a .vef is no carrier to measure";
    // A .vef is read as an encrypted file, with no bits or header to skip.
    expectRestores(Carrier{CarrierKind::EncryptedFile, 0, 0}, vef, kPassword);
}

TEST_F(RunTest, HideWithPasswordInABitmapKeepsTimesAndMakesTheBackup)
{
    const std::string carrier = dir.file("photo.bmp");
    writeFile(carrier, bmp24(200, 200));
    // Access and modification times are both set to one billion seconds after the epoch, so a kept
    // time is told apart from the run's time.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // AT_FDCWD with flags 0: the path is used as given and a symbolic link is followed.
    ASSERT_EQ(utimensat(AT_FDCWD, carrier.c_str(), old, 0), 0);
    const std::vector<std::uint8_t> original = readFile(carrier);

    toDataFile();
    fillDataFile(dataPath, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    // Keep times and make a backup.
    fillCarrier(carrier, true, true);
    next();
    runFromSummary();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_TRUE(std::filesystem::exists(dataPath)) << "no wipe was asked for";
    // The backup holds the carrier as it was, while the carrier itself changes yet keeps its
    // modification time.
    EXPECT_EQ(readFile(backupPathFor(carrier)), original);
    struct stat st {};
    ASSERT_EQ(stat(carrier.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_NE(readFile(carrier), original);
    expectRestores(identified(carrier), carrier, kPassword);
    EXPECT_TRUE(control<QPushButton>("reviewButton")->isEnabled());
}

TEST_F(RunTest, StrongProtectionNeedsAPasswordAndWritesFormat2)
{
    const std::string carrier = dir.file("photo.bmp");
    writeFile(carrier, bmp24(400, 400));
    toDataFile();
    fillDataFile(dataPath, true, true);
    next();
    ASSERT_EQ(active(), page::kNewPassword);
    auto* box = control<QCheckBox>("strongBox");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(control<QLabel>("strongHelp")->text().indexOf("Only Velmoran 2 or later"), -1);
    // The box follows the password field: it is enabled only while a password is typed, and
    // emptying the field also unchecks it.
    EXPECT_FALSE(box->isEnabled()) << "no password typed yet";
    type("passwordEdit", kPassword);
    EXPECT_TRUE(box->isEnabled());
    setChecked("strongBox", true);
    type("passwordEdit", "");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked()) << "emptying the password takes the choice back";

    // With matching passwords and the box checked, the next press goes to the carrier page.
    fillPassword(kPassword, kPassword);
    setChecked("strongBox", true);
    next();
    fillCarrier(carrier);
    next();
    runFromSummary();
    EXPECT_TRUE(messageIds().empty()) << testing::PrintToString(messageIds());

    // Format 1.1's reader finds nothing; the unhide side finds format 2 by itself.
    RecordingServices ui;
    // The format 1.1 reader used by runUnhide restores nothing from a format 2 carrier.
    EXPECT_FALSE(runUnhide(identified(carrier), carrier, dir.file("old.doc"), kPassword, ui).restored);
    JobState s;
    s.carrierPath = carrier;
    ASSERT_TRUE(identifyAndHandleCarrierFile(s, ui, true));
    // The header is found without being told the format, and frameFormat records 2.
    ASSERT_EQ(readAnyHiddenHeader(s, kPassword), HiddenHeaderOutcome::Done);
    EXPECT_EQ(s.frameFormat, 2);
    // The restore target is taken from dataPath in the job state.
    s.dataPath = dir.file("restored.doc");
    EXPECT_TRUE(runUnhideJob(s, ui).jobDone);
    EXPECT_EQ(readFile(dir.file("restored.doc")), data);
}

// The summary states the compressed size measured for its data file and format. Going back
// from a summary of format 1.1 and on with another data file in format 2, whose route
// measures none, must not bring back the first file's figure.
TEST_F(RunTest, TheSummaryNeverStatesASizeMeasuredForAnotherDataFile)
{
    const std::string carrier = dir.file("photo.bmp");
    writeFile(carrier, bmp24(400, 400));
    toDataFile();
    fillDataFile(dataPath, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    fillCarrier(carrier);
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    // The format 1.1 pass measured a compressed size, which the summary shows as "now N bytes".
    ASSERT_TRUE(state().compressedSize.has_value());
    const std::string measured = "now " + std::to_string(*state().compressedSize) + " bytes";
    EXPECT_NE(control<QLabel>("summaryLabel")->text().toStdString().find(measured), std::string::npos);

    const std::string other = dir.file("notes.txt");
    writeFile(other, std::string(20000, 'n'));
    // Three presses back: summary to carrier, carrier to password, password to data.
    back();
    back();
    back();
    ASSERT_EQ(active(), page::kDataFile);
    fillDataFile(other, true, true);
    next();
    fillPassword(kPassword, kPassword);
    // The strong box switches the second pass to format 2.
    setChecked("strongBox", true);
    next();
    fillCarrier(carrier);
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    // Format 2 measures its own compression of the new data file.
    ASSERT_TRUE(state().compressedSize.has_value());
    const std::string summary = control<QLabel>("summaryLabel")->text().toStdString();
    // The first file's figure must be absent, and the new figure must stand next to the new name
    // and its 20000 bytes.
    EXPECT_EQ(summary.find(measured), std::string::npos) << summary;
    EXPECT_NE(summary.find("'notes.txt' (original size of 20000 bytes, now " + std::to_string(*state().compressedSize) +
                           " bytes, compressed by"),
              std::string::npos)
        << summary;
}

TEST_F(RunTest, AConvertedPictureKeepsItsDateAndTime)
{
    // The carrier page converts the picture long before the job runs; the times kept are still the carrier's own.
    const std::string carrier = dir.file("palette.bmp");
    // An 8-bit palette bitmap, which the carrier page offers to convert to 24 bits.
    writeFile(carrier, bmpFile(200, 200, 8));
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, carrier.c_str(), old, 0), 0);

    toDataFile();
    // Hide without encryption, so the route skips the password page and goes from the data page to
    // the carrier page.
    fillDataFile(dataPath, true, false);
    next();
    fillCarrier(carrier, true, false);
    // The scripted Yes accepts the conversion, whose question is the only message expected.
    modal().answers = {Answer::Yes};
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kAskConvert8BitBitmap});
    // Byte 28 of a BMP file is the low byte of the header's bits-per-pixel field, so 24 shows the
    // picture was rewritten before the summary.
    ASSERT_EQ(readFile(carrier)[28], 24) << "converted on the carrier page";
    runFromSummary();
    struct stat st {};
    ASSERT_EQ(stat(carrier.c_str(), &st), 0);
    // The kept time is still the carrier's original one, not the conversion's.
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    expectRestores(identified(carrier), carrier, "");
}

TEST_F(RunTest, HideWithoutPasswordInATextCarrier)
{
    const std::string carrier = dir.file("letter.txt");
    writeFile(carrier, crlfText(30000));
    toDataFile();
    // Hide with a wipe and no encryption; the summary warns about text carriers and the missing
    // encryption.
    fillDataFile(dataPath, true, false, true);
    next();
    fillCarrier(carrier, false, false);
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    const QString summary = control<QLabel>("summaryLabel")->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("ASCII text file 'letter.txt'")));
    EXPECT_TRUE(summary.contains(QStringLiteral("- Hidden data inside ASCII text files can be detected.")));
    EXPECT_TRUE(summary.contains(QStringLiteral("- You don't use the encryption feature.")));
    runFromSummary();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_FALSE(std::filesystem::exists(dataPath));
    // Text carriers need no bits or header size.
    expectRestores(Carrier{CarrierKind::Text, 0, 0}, carrier, "");
}

TEST_F(RunTest, HideInAnUnsupportedCarrier)
{
    const std::string carrier = dir.file("blob.raw");
    std::vector<std::uint8_t> raw(60000);
    // Bytes follow i*37 + 11 modulo 256; for example, index 1 gives 48. Identification treats this
    // content as unsupported, which raises the question answered below.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
    writeFile(carrier, raw);
    toDataFile();
    fillDataFile(dataPath, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    fillCarrier(carrier);
    // Yes allows hiding in the unsupported file; the next page then asks for bits and header
    // length.
    modal().answers = {Answer::Yes};
    next();
    click("bits16Radio");
    // 16 bits and a 100-byte header, both echoed in the summary.
    type("headerSizeEdit", "100");
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    EXPECT_TRUE(
        control<QLabel>("summaryLabel")
            ->text()
            .contains(QStringLiteral("file of an unsupported format (16 Bits, 100 Bytes of header) 'blob.raw'")));
    runFromSummary();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kAskHideInUnsupported});
    const std::vector<std::uint8_t> after = readFile(carrier);
    // The first 100 bytes, the declared header, must come through the hide unchanged.
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.begin() + 100),
              std::vector<std::uint8_t>(raw.begin(), raw.begin() + 100))
        << "the header is left alone";
    expectRestores(Carrier{CarrierKind::Unsupported, 16, 100}, carrier, kPassword);
}

TEST_F(RunTest, EncryptOnlyIgnoresStaleCarrierChoices)
{
    // A visit to the carrier page with backup and kept times, then a change to encrypt only.
    const std::string carrier = dir.file("photo.bmp");
    writeFile(carrier, bmp24(200, 200));
    toDataFile();
    // Hide without encryption leads straight to the carrier page, where backup and kept times are
    // chosen.
    fillDataFile(dataPath, true, false);
    next();
    fillCarrier(carrier, true, true);
    next();
    // Two presses back return through the carrier page to the data page, where the route changes
    // to encrypt only.
    back();
    back();
    fillDataFile(dataPath, false, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    const std::string vef = dir.file("report.doc.vef");
    // An older file at the proposed name, with an old time, so a kept time or a backup would show.
    writeFile(vef, std::string("an older file of that name"));
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, vef.c_str(), old, 0), 0);
    // The Yes answers the question the next press raises about that existing file.
    modal().answers = {Answer::Yes};
    next();
    runFromSummary();
    // Neither earlier carrier choice applies: there is no backup, the progress page's backup line
    // is disabled, and the file gets a new time.
    EXPECT_FALSE(std::filesystem::exists(backupPathFor(vef)));
    EXPECT_FALSE(sheet().page(page::kHideProgress)->findChild<QLabel*>(QStringLiteral("backupLabel"))->isEnabled());
    struct stat st {};
    ASSERT_EQ(stat(vef.c_str(), &st), 0);
    EXPECT_NE(st.st_mtim.tv_sec, 1000000000);
    expectRestores(Carrier{CarrierKind::EncryptedFile, 0, 0}, vef, kPassword);
}

TEST_F(RunTest, AFailedJobKeepsTheDataFileAndTheFinishPageSaysSo)
{
    const std::string vef = dir.file("out.vef");
    toDataFile();
    fillDataFile(dataPath, false, true, true);
    next();
    fillPassword(kPassword, kPassword);
    next();
    type("encryptedFileEdit", vef);
    next();
    ASSERT_EQ(active(), page::kHideSummary);
    // The target becomes a folder after the checks: creating the ".vef" now fails, also for root.
    std::filesystem::create_directory(vef);
    // While the job runs, and so when it reports its failure, no button works and Cancel is refused.
    int buttonsDuringJob = -1;
    bool cancelDuringJob = true;
    // Records the button state at the moment the failure message is shown.
    modal().onMessage = [&](const ScriptedModal::Shown&) {
        buttonsDuringJob = sheet().wizardButtons();
        cancelDuringJob = sheet().cancelButton()->isEnabled();
    };
    runFromSummary();
    // No wizard button flag is set while the job runs.
    EXPECT_EQ(buttonsDuringJob, 0);
    EXPECT_FALSE(cancelDuringJob);
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kVefCreateFailed});
    EXPECT_TRUE(std::filesystem::exists(dataPath)) << "never wiped after a failure";
    // The finish page shows the not-finished string, and review and mail stay disabled without a
    // result.
    EXPECT_EQ(control<QLabel>("messageLabel")->text().toStdString(), loadString(msg::kHideNotFinished));
    EXPECT_FALSE(control<QPushButton>("reviewButton")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("mailButton")->isEnabled());
}

class FinishTest : public RunTest {
protected:
    void toFinishPage()
    {
        // A plain hide into a 200x200 bitmap without a password. The message list is emptied
        // afterwards, so each test sees only its own messages.
        const std::string carrier = dir.file("photo.bmp");
        writeFile(carrier, bmp24(200, 200));
        toDataFile();
        fillDataFile(dataPath, true, false);
        next();
        fillCarrier(carrier);
        next();
        runFromSummary();
        modal().messages.clear();
    }
};

TEST_F(FinishTest, ExploreAndReviewOpenTheFolderAndTheFile)
{
    toFinishPage();
    click("exploreButton");
    click("reviewButton");
    // Opened URLs are recorded in order: the current folder, then the carrier.
    ASSERT_EQ(modal().urls.size(), 2u);
    EXPECT_EQ(modal().urls[0], QUrl::fromLocalFile(fromStd(dir.path().string())));
    EXPECT_EQ(modal().urls[1], QUrl::fromLocalFile(fromStd(dir.file("photo.bmp"))));
    EXPECT_TRUE(messageIds().empty());

    // The scripted opening now fails, and each button reports its own message, in click order.
    modal().openUrlSucceeds = false;
    click("exploreButton");
    click("reviewButton");
    EXPECT_EQ(messageIds(), (std::vector<MessageId>{msg::kExplorerFailed, msg::kCannotDisplayFile}));
}

TEST_F(FinishTest, DetectabilityLineAndDetailsShowTheLowestBitsBeforeAndAfter)
{
    toFinishPage();
    const QLabel* line = control<QLabel>("detectLabel");
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Standard LSB tests: would be flagged ("))) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains(QStringLiteral("\u2192"))) << "before and after";

    QImage before, after;
    QString verdict;
    // The details dialog goes through the modal seam; this callback reads its two pictures and
    // verdict while it is up.
    modal().onDialog = [&](QDialog& dialog) {
        const auto* b = dialog.findChild<QLabel*>(QStringLiteral("pictureBefore"));
        const auto* a = dialog.findChild<QLabel*>(QStringLiteral("pictureAfter"));
        verdict = dialog.findChild<QLabel*>(QStringLiteral("verdictLabel"))->text();
        ASSERT_TRUE(b && a);
        before = b->pixmap().toImage();
        after = a->pixmap().toImage();
    };
    click("detailsButton");
    ASSERT_EQ(modal().dialogs.size(), 1u);
    EXPECT_EQ(modal().dialogs[0], QStringLiteral("Detectability"));
    EXPECT_EQ(verdict, line->text());
    // The 200x200 carrier is shown dot for dot; the hide changed its lowest bits.
    EXPECT_EQ(before.size(), QSize(200, 200));
    EXPECT_EQ(after.size(), QSize(200, 200));
    EXPECT_NE(before, after);
}

TEST_F(FinishTest, MailNeedsXdgEmailAndReportsItsFailure)
{
    // The search path holds only a folder of ours, and is given back whatever happens.
    struct PathGuard {
        // Restores PATH on leaving, also when an ASSERT returns early.
        QByteArray old = qgetenv("PATH");
        ~PathGuard() { qputenv("PATH", old); }
    } guard;
    const std::string bin = dir.file("bin");
    std::filesystem::create_directory(bin);
    // Only the empty bin folder is searched, so xdg-email cannot be found.
    qputenv("PATH", QByteArray::fromStdString(bin));
    toFinishPage();
    EXPECT_FALSE(control<QPushButton>("mailButton")->isEnabled()) << "no mail program on the PATH";
    EXPECT_FALSE(control<QLabel>("mailLabel")->isEnabled());
    // Greyed out, it says why.
    const QString why = QStringLiteral(
        "No mail program can be started: the command xdg-email was not found. It comes with the package xdg-utils.");
    EXPECT_EQ(control<QPushButton>("mailButton")->toolTip(), why);
    EXPECT_EQ(control<QLabel>("mailLabel")->toolTip(), why);

    writeFile(bin + "/xdg-email", std::string("#!/bin/sh\n"));
    // owner_all makes the script executable for its owner, so the search now finds it.
    std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
    back(); // not offered on the finish page
    // Back does nothing here; setting the finish page active again makes it look for the program
    // anew.
    sheet().setActivePage(page::kHideFinish);
    ASSERT_TRUE(control<QPushButton>("mailButton")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("mailButton")->toolTip().isEmpty());
    click("mailButton");
    ASSERT_EQ(modal().programs.size(), 1u);
    // The program is started by its full path, with --attach and the carrier.
    EXPECT_EQ(modal().programs[0],
              (QStringList{fromStd(bin + "/xdg-email"), QStringLiteral("--attach"), fromStd(dir.file("photo.bmp"))}));
    EXPECT_TRUE(messageIds().empty());
    // A status of 3 from the scripted start is taken as a failure and shows kMailFailed.
    modal().programStatus = 3;
    click("mailButton");
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kMailFailed});
}

} // namespace
} // namespace velmoran::test
