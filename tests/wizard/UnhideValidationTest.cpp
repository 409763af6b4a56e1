// Proves that each input page of the unhide side refuses bad input with the right message number and kind of box, in
// the order its checks run, reads a ".vef" by its name without changing the path's letter case, tells whether a
// password is needed, checks the password at once, and takes the restore name only when it is safe to write.
#include "MessageIds.h"
#include "UnhideHarness.h"

#include "../cli/CarrierFiles.h"
#include "StringTable.h"

#include <QLabel>

#include <filesystem>

namespace velmoran::test {
namespace {

namespace fs = std::filesystem;

// The password used for every encrypted or hidden source in these tests.
constexpr const char* kPassword = "violet ladder";
// The page's own boxes carry this title. kAppName is the caption of the application's plain boxes.
const QString kTitle = QStringLiteral("Velmoran for Windows 95/98/NT");
const QString kAppName = QStringLiteral("Velmoran");

enum class Box { Page, Plain, Question };

// The kind of box a message came in: the page's own (title, exclamation), the application's
// plain one (its name, no icon), or the Yes/No question with the question-mark icon.
void expectBox(const ScriptedModal::Shown& shown, Box box)
{
    // Each kind is checked by caption, icon and buttons. The message id is attached to every
    // failure so a wrong box can be told apart.
    switch (box) {
    case Box::Page:
        EXPECT_EQ(shown.caption, kTitle) << shown.id;
        EXPECT_EQ(shown.icon, MessageIcon::Exclamation) << shown.id;
        EXPECT_EQ(shown.buttons, MessageButtons::Ok) << shown.id;
        break;
    case Box::Plain:
        EXPECT_EQ(shown.caption, kAppName) << shown.id;
        EXPECT_EQ(shown.icon, MessageIcon::None) << shown.id;
        EXPECT_EQ(shown.buttons, MessageButtons::Ok) << shown.id;
        break;
    case Box::Question:
        EXPECT_EQ(shown.caption, kTitle) << shown.id;
        EXPECT_EQ(shown.icon, MessageIcon::Question) << shown.id;
        EXPECT_EQ(shown.buttons, MessageButtons::YesNo) << shown.id;
        break;
    }
}

// A ".vef" header of another version in front of an otherwise good file.
void setVersion(const std::string& path, std::uint8_t major, std::uint8_t minor)
{
    // Overwrites the two bytes at offsets 22 and 23 with the given numbers and leaves the rest of
    // the file as it was. The file must therefore be at least 24 bytes long.
    std::vector<std::uint8_t> bytes = readFile(path);
    bytes[22] = major;
    bytes[23] = minor;
    writeFile(path, bytes);
}

struct FileCase {
    const char* name;
    // An empty source leaves the path field empty. "missing.bmp" is the only row name that SetUp
    // does not create.
    const char* source; // a name in the test folder, made by the fixture
    MessageId expected;
    Box box;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnhideFileTest : public UnhideTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override
    {
        UnhideTest::SetUp();
        fs::create_directory(dir.file("folder"));
        // Bitmap bytes under a ".VEF" name. The bitmap-name test writes the same bytes under
        // ".BMP" and gets them identified.
        writeFile(dir.file("PICTURE.VEF"), bmpFile(40, 40, 24));
        // A good ".vef" marked as version 1.1.
        setVersion(encryptedAs("newer.vef", kPassword), 1, 1);
        writeFile(dir.file("blob.dat"), rawFile(5000));
    }
};

TEST_P(UnhideFileTest, RefusesWithItsMessageAndBox)
{
    const FileCase& c = GetParam();
    toUnhideFile();
    // Empty source stays empty instead of becoming the folder path. The wipe check is set so the
    // page's state can be inspected even after a refusal.
    fillUnhideFile(c.source[0] ? dir.file(c.source) : std::string(), true);
    next();
    // Exactly one message per row. The question row scripts no answer and, per its row comment, is
    // answered No, so the wizard stays on the file page.
    ASSERT_EQ(messageIds(), std::vector<MessageId>{c.expected});
    EXPECT_EQ(active(), page::kUnhideFile);
    expectBox(modal().messages.front(), c.box);
    // doWipe is already stored although the page refused, because the page's fields are taken
    // before the checks.
    EXPECT_TRUE(state().doWipe) << "the page's fields are taken before the checks";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UnhideFileTest,
    ::testing::Values(FileCase{"EmptyPath", "", msg::kUnhideFileNameEmpty, Box::Page},
                      FileCase{"Missing", "missing.bmp", msg::kUnhideFileUnreadable, Box::Plain},
                      FileCase{"Folder", "folder", msg::kUnhideFileUnreadable, Box::Plain},
                      // A bitmap under a ".VEF" name is not taken for a carrier.
                      FileCase{"VefNameButBitmap", "PICTURE.VEF", msg::kNotAVefFile, Box::Page},
                      FileCase{"VefOfVersion11", "newer.vef", msg::kVefVersionUnsupported, Box::Page},
                      // Answered No, the unrecognised file keeps the wizard on the page.
                      FileCase{"UnrecognisedAnsweredNo", "blob.dat", msg::kAskUnhideFromUnsupported, Box::Question}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST_F(UnhideTest, VefOfVersion11NamesBothVersions)
{
    const std::string vef = encryptedAs("newer.vef", kPassword);
    setVersion(vef, 1, 1);
    toUnhideFile();
    fillUnhideFile(vef);
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kVefVersionUnsupported});
    // The full text names the file's version, 1.1, and the one this program reads, 1.0.
    EXPECT_EQ(modal().messages[0].text.toStdString(),
              "The chosen file to unhide/decrypt is in VEF format version 1.1. This version of Velmoran is able to "
              "decrypt the VEF format version 1.0. Please upgrade.");
}

TEST_F(UnhideTest, UnrecognisedFileQuestionNamesIt)
{
    writeFile(dir.file("blob.dat"), rawFile(5000));
    toUnhideFile();
    fillUnhideFile(dir.file("blob.dat"));
    // A scripted Yes moves the wizard on to the geometry page.
    modal().answers = {Answer::Yes};
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kAskUnhideFromUnsupported});
    // The question ends with the path exactly as typed.
    EXPECT_TRUE(modal().messages[0].text.endsWith(fromStd("\nReally open " + dir.file("blob.dat") + "?")));
    EXPECT_EQ(active(), page::kUnhideGeometry);
}

TEST_F(UnhideTest, TheSameBitmapUnderABitmapNameIsIdentified)
{
    writeFile(dir.file("PICTURE.BMP"), bmpFile(40, 40, 24));
    toUnhideFile();
    fillUnhideFile(dir.file("PICTURE.BMP"));
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kUnhidePassword);
    EXPECT_EQ(state().carrierKind, CarrierKind::Bitmap);
}

TEST_F(UnhideTest, AVefWithoutVefInItsNameIsKnownByItsTag)
{
    // No "vef" anywhere in the name, so the file is recognised by its contents.
    const std::string vef = encryptedAs("secret.bin", kPassword);
    toUnhideFile();
    fillUnhideFile(vef);
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kUnhidePassword);
    EXPECT_EQ(state().carrierKind, CarrierKind::EncryptedFile);
}

TEST_F(UnhideTest, VefAnywhereInThePathAndTheLetterCaseKept)
{
    // The path is opened as typed: upper-casing it would name a folder that does not exist.
    fs::create_directory(dir.file("Old.Vef.Files"));
    const std::string vef = encryptedAs("Old.Vef.Files/Secret", kPassword);
    toUnhideFile();
    fillUnhideFile(vef);
    next();
    EXPECT_TRUE(messageIds().empty());
    ASSERT_EQ(active(), page::kUnhidePassword);
    EXPECT_TRUE(state().isEncryptedFile);
    EXPECT_EQ(state().carrierKind, CarrierKind::EncryptedFile);
    EXPECT_EQ(state().carrierPath, vef);
    // Only the last path component becomes the file name.
    EXPECT_EQ(state().carrierFileName, "Secret");
    EXPECT_TRUE(state().doEncrypt) << "a .vef always asks for a password";
}

TEST_F(UnhideTest, BrowseOffersCarriersAndVefsFirst)
{
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    toUnhideFile();
    // Checked before browsing, to show that choosing a file does not reset the wipe box.
    setChecked("wipeCheck", true);
    // The scripted answer the file dialog returns.
    modal().files = {fromStd(vef)};
    click("browseButton");
    ASSERT_EQ(modal().fileRequests.size(), 1u);
    const FileDialogRequest& r = modal().fileRequests[0];
    EXPECT_EQ(r.kind, FileDialogKind::Open);
    EXPECT_EQ(r.title, QStringLiteral("Open carrier file or Velmoran Encrypted File"));
    ASSERT_EQ(r.filters.size(), 2);
    EXPECT_EQ(r.filters[0].label, QStringLiteral("Carrier files, Velmoran Encrypted Files"));
    EXPECT_EQ(r.filters[0].patterns,
              (QStringList{"*.bmp", "*.dib", "*.png", "*.voc", "*.wav", "*.flac", "*.txt", "*.html", "*.vef"}));
    EXPECT_EQ(r.filters[1].label, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(control<QLineEdit>("unhideFileEdit")->text().toStdString(), vef);
    EXPECT_TRUE(control<QAbstractButton>("wipeCheck")->isChecked());
}

TEST_F(UnhideTest, CarrierWithoutPasswordNeedsNone)
{
    const std::string wav = hiddenIn("sound.wav", wavFile(60000), "");
    toUnhideFile();
    fillUnhideFile(wav);
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    EXPECT_EQ(control<QLabel>("promptLabel")->text(), QStringLiteral("File is not encrypted. Press 'Next' to go on."));
    // Without a password the field is disabled and Next goes straight on.
    EXPECT_FALSE(control<QLineEdit>("passwordEdit")->isEnabled());
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kRestoreName);
    EXPECT_EQ(state().dataPath, "report.doc");
    // The restore name and the original size both come from what was hidden in the carrier.
    EXPECT_EQ(state().originalSize, 3000);
}

TEST_F(UnhideTest, PasswordRefusalsThenTheRightOne)
{
    const std::string bitmap = hiddenIn("photo.bmp", bmpFile(200, 200, 24), kPassword);
    toUnhideFile();
    fillUnhideFile(bitmap);
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    EXPECT_EQ(control<QLabel>("promptLabel")->text(), QStringLiteral("Enter password to unhide/decrypt the file."));
    EXPECT_TRUE(control<QLineEdit>("passwordEdit")->isEnabled());

    const struct {
        const char* password;
        MessageId expected;
    } refusals[] = {{"", msg::kPasswordEmpty},
                    {"Violet ladder", msg::kWrongPassword},
                    {"violet ladde", msg::kWrongPassword},
                    // The check value of the right password (35): only its first block,
                    // which does not decompress, tells it apart; nothing opens in the
                    // stronger format either, so it is a wrong password like any other.
                    {"ai0", msg::kWrongPassword}};
    for (const auto& r : refusals) {
        // Cleared per try so each check sees only that try's message.
        modal().messages.clear();
        // Differs in letter case, is one letter short, or is the special value described in the
        // comment inside the refusals list.
        type("passwordEdit", r.password);
        next();
        ASSERT_EQ(messageIds(), std::vector<MessageId>{r.expected}) << r.password;
        expectBox(modal().messages[0], Box::Page);
        EXPECT_EQ(active(), page::kUnhidePassword);
    }
    // The key is set up again for each try.
    modal().messages.clear();
    type("passwordEdit", kPassword);
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kRestoreName);
    EXPECT_EQ(state().password, kPassword);
}

TEST_F(UnhideTest, SourceGoneBeforeThePasswordCheck)
{
    const std::string vef = encryptedAs("report.doc.VEF", kPassword);
    toUnhideFile();
    fillUnhideFile(vef);
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    // The source disappears between the file page and the password check, so the check cannot open
    // it.
    fs::remove(vef);
    type("passwordEdit", kPassword);
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kUnhideSourceOpenFailed});
    expectBox(modal().messages[0], Box::Page);
    EXPECT_EQ(active(), page::kUnhidePassword);
}

class UnhideGeometryTest : public UnhideTest {
protected:
    // The raw carrier's length, used as the upper bound for the header size.
    static constexpr std::int64_t kLength = 60000;

    void SetUp() override
    {
        UnhideTest::SetUp();
        rawPath = hiddenIn("blob.dat", rawFile(kLength), Carrier{CarrierKind::Unsupported, 8, 0}, kPassword);
        toUnhideFile();
        fillUnhideFile(rawPath);
        // The wizard asks whether to use the unrecognised file, and Yes leads to the geometry
        // page.
        modal().answers = {Answer::Yes};
        next();
        ASSERT_EQ(active(), page::kUnhideGeometry);
        // Cleared so each test sees only its own messages.
        modal().messages.clear();
    }

    std::string rawPath;
};

TEST_F(UnhideGeometryTest, HeaderSizeRules)
{
    const struct {
        std::string header;
        MessageId expected; // msg::kNone: accepted
        std::int64_t headerSize;
    } cases[] = {
        {"", msg::kUnhideHeaderSizeEmpty, 0},
        {std::to_string(kLength), msg::kHeaderSizeInvalid, kLength},
        {"99999999999999999999999", msg::kHeaderSizeInvalid, 0},
        {std::to_string(kLength - 1), msg::kNone, kLength - 1},
        {"12abc", msg::kNone, 12},
        {"abc", msg::kNone, 0},
        {"0", msg::kNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("header '" + c.header + "'");
        modal().messages.clear();
        // Selects 24 bits each round, which carrierBits must then show.
        click("bits24Radio");
        type("headerSizeEdit", c.header);
        next();
        if (c.expected != msg::kNone) {
            ASSERT_EQ(messageIds(), std::vector<MessageId>{c.expected});
            expectBox(modal().messages[0], Box::Page);
            EXPECT_EQ(active(), page::kUnhideGeometry);
            continue;
        }
        EXPECT_TRUE(messageIds().empty());
        ASSERT_EQ(active(), page::kUnhidePassword);
        EXPECT_EQ(state().carrierHeaderSize, c.headerSize);
        EXPECT_EQ(state().carrierBits, 24);
        // Goes back so the next case starts on the geometry page with the earlier state in place.
        back();
        ASSERT_EQ(active(), page::kUnhideGeometry);
    }
}

TEST_F(UnhideGeometryTest, TheRightGeometryFindsTheData)
{
    // Header size 0 with the page's default bit choice is enough for the password check to find
    // the data.
    type("headerSizeEdit", "0");
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    EXPECT_TRUE(state().doEncrypt);
    type("passwordEdit", kPassword);
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kRestoreName);
}

TEST_F(UnhideGeometryTest, CarrierGoneBeforeTheProbe)
{
    // The carrier is removed after the geometry page was reached, so the probe cannot open it and
    // reports in a plain box.
    fs::remove(rawPath);
    type("headerSizeEdit", "0");
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kCarrierOpenFailed});
    expectBox(modal().messages[0], Box::Plain);
    EXPECT_EQ(active(), page::kUnhideGeometry);
}

class RestoreNameTest : public UnhideTest {
protected:
    void SetUp() override
    {
        UnhideTest::SetUp();
        vefPath = encryptedAs("report.doc.VEF", kPassword);
    }

    void toPage() { toRestoreName(vefPath, kPassword); }

    std::string vefPath;
};

TEST_F(RestoreNameTest, ProposesTheRecordedNameInTheCurrentFolder)
{
    toPage();
    // The proposal is the current folder joined with the recorded name.
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), dir.path().string() + "/report.doc");
    back();
    // Changing the folder does not replace a name already in the field. Only an emptied field gets
    // a new proposal.
    app().setCurrentFolder("/");
    // A name kept from before is not replaced...
    next();
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), dir.file("report.doc"));
    // ...an emptied one is, in the root without a doubled '/'.
    type("restoreFileEdit", "");
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kRestoreNameEmpty});
    back();
    next();
    // In the root the join gives "/report.doc", not "//report.doc".
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text(), QStringLiteral("/report.doc"));
}

TEST_F(RestoreNameTest, RefusalsAndTheOverwriteQuestion)
{
    toPage();
    const std::string existing = dir.file("existing.doc");
    writeFile(existing, std::string("keep me"));
    // A link to the ".vef" itself, to test a restore name that is the source under another path.
    fs::create_symlink(vefPath, dir.file("link.vef"));
    const struct {
        std::string name;
        std::vector<Answer> answers;
        std::vector<MessageId> expected;
        std::vector<Box> boxes;
        // Rows share one page in order. The last row accepts with Yes and leaves the page, so it
        // must stay last.
        int pageAfter;
    } cases[] = {
        {"", {}, {msg::kRestoreNameEmpty}, {Box::Page}, page::kRestoreName},
        {dir.file("no-such-folder/report.doc"), {}, {msg::kRestoreFileCreateFailed}, {Box::Plain}, page::kRestoreName},
        {existing, {Answer::No}, {msg::kAskOverwriteFile}, {Box::Question}, page::kRestoreName},
        // The very file being read: in other letter case, or through a link after a Yes.
        {dir.file("REPORT.DOC.vef"), {}, {msg::kRestoreIsEncryptedFile}, {Box::Page}, page::kRestoreName},
        {dir.file("link.vef"),
         {Answer::Yes},
         {msg::kAskOverwriteFile, msg::kRestoreIsEncryptedFile},
         {Box::Question, Box::Page},
         page::kRestoreName},
        {existing, {Answer::Yes}, {msg::kAskOverwriteFile}, {Box::Question}, page::kUnhideSummary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        modal().messages.clear();
        // The scripted answers for this row's questions, consumed in order.
        modal().answers.assign(c.answers.begin(), c.answers.end());
        type("restoreFileEdit", c.name);
        next();
        ASSERT_EQ(messageIds(), c.expected);
        for (std::size_t k = 0; k < c.boxes.size(); ++k) {
            // The overwrite question uses the application's caption with an exclamation icon,
            // unlike Box::Question, so it is checked inline.
            if (c.boxes[k] == Box::Question) {
                // The overwrite question is the application's box with an exclamation icon.
                EXPECT_EQ(modal().messages[k].caption, kAppName);
                EXPECT_EQ(modal().messages[k].icon, MessageIcon::Exclamation);
                EXPECT_EQ(modal().messages[k].buttons, MessageButtons::YesNo);
            } else {
                expectBox(modal().messages[k], c.boxes[k]);
            }
        }
        EXPECT_EQ(active(), c.pageAfter);
        // The typed name is stored even when the page refuses it.
        EXPECT_EQ(state().dataPath, c.name) << "taken before the checks";
    }
    // Comes from the last row, the one accepted.
    EXPECT_EQ(state().dataFileName, "existing.doc");
    // Even after Yes to overwrite, the file is untouched until the job runs.
    EXPECT_EQ(readFile(existing), std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}))
        << "nothing is written before the job";
    // The same-file check for the upper-case name created no file along the way.
    EXPECT_FALSE(fs::exists(dir.file("REPORT.DOC.vef"))) << "the probe left nothing behind";
}

TEST_F(RestoreNameTest, CarrierAsRestoreTargetGetsTheCarrierMessage)
{
    const std::string bitmap = hiddenIn("photo.bmp", bmpFile(200, 200, 24), kPassword);
    toRestoreName(bitmap, kPassword);
    // The carrier's name in other letter case is refused as the carrier itself.
    type("restoreFileEdit", dir.file("PHOTO.BMP"));
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kRestoreIsCarrierFile});
    EXPECT_EQ(active(), page::kRestoreName);
}

TEST_F(RestoreNameTest, BrowseUsesTheSaveDialog)
{
    toPage();
    fs::create_directory(dir.file("out"));
    // The save dialog returns a file in "out". The current folder then follows that file's folder.
    modal().files = {fromStd(dir.file("out/chosen.doc"))};
    click("browseButton");
    ASSERT_EQ(modal().fileRequests.size(), 1u);
    const FileDialogRequest& r = modal().fileRequests[0];
    EXPECT_EQ(r.kind, FileDialogKind::Save);
    EXPECT_EQ(r.title, QStringLiteral("Select a filename for the file being restored"));
    ASSERT_EQ(r.filters.size(), 1);
    EXPECT_EQ(r.filters[0].label, QStringLiteral("All files (*.*)"));
    // No suffix is added to the chosen name.
    EXPECT_TRUE(r.defaultSuffix.isEmpty());
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), dir.file("out/chosen.doc"));
    EXPECT_EQ(app().currentFolder(), dir.file("out"));
}

} // namespace
} // namespace velmoran::test
