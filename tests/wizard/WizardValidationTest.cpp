// Proves that each input page of the hide side refuses bad input with the right message number, in the order its checks
// run, and lets good input through.
#include "MessageIds.h"
#include "WizardHarness.h"

#include "Paths.h"

#include <QLabel>
#include <QValidator>

#include <filesystem>
#include <fstream>

namespace velmoran::test {
namespace {

// A fixture that writes a 3000-byte data file and a 200x200 24-bit bitmap into the temporary
// folder before each test. Its helpers then move the wizard to later pages.
class ValidationTest : public WizardTest {
protected:
    void SetUp() override
    {
        // The harness's own set-up runs first, before anything here uses it.
        WizardTest::SetUp();
        dataPath = dir.file("report.doc");
        writeFile(dataPath, mixedData(3000));
        bitmapPath = dir.file("photo.bmp");
        writeFile(bitmapPath, bmp24(200, 200));
    }

    // From the start page to the page after the data-file page, for the given choices.
    void pastDataFile(bool hide, bool encrypt)
    {
        toDataFile();
        // The data file always comes from SetUp; only the hide and encrypt ticks change.
        fillDataFile(dataPath, hide, encrypt);
        next();
    }
    void toCarrierPage()
    {
        // With hide ticked and encrypt not ticked, Next goes straight from the data-file page to
        // the carrier page, skipping the password page.
        pastDataFile(true, false);
        ASSERT_EQ(active(), page::kCarrier);
    }
    void toNamePage()
    {
        // With encrypt ticked and hide not ticked, the password page comes next and then the page
        // for the encrypted file's name.
        pastDataFile(false, true);
        fillPassword("secret", "secret");
        next();
        ASSERT_EQ(active(), page::kEncryptedName);
    }

    std::string dataPath;
    std::string bitmapPath;
};

// One data-file case: a file name inside the temporary folder, the message number it should give,
// and which style of message box shows it.
struct DataFileCase {
    const char* name;
    MessageId expected; // msg::kNone: accepted
    bool pageStyle;     // the page's own box (title caption, exclamation icon)
};

void PrintTo(const DataFileCase& c, std::ostream* os)
{
    *os << "'" << c.name << "' gives " << c.expected;
}

class DataFileTest : public ValidationTest, public ::testing::WithParamInterface<DataFileCase> {};

TEST_P(DataFileTest, RefusesWithItsMessage)
{
    const DataFileCase& c = GetParam();
    // A folder and an empty file are made on every run, so the "folder" and "empty" cases name
    // files that really exist.
    std::filesystem::create_directory(dir.file("folder"));
    writeFile(dir.file("empty"), std::string());
    toDataFile();
    // An empty name must stay an empty path: passing it to dir.file would name the temporary
    // folder itself.
    const std::string path = c.name[0] ? dir.file(c.name) : std::string();
    // Hide and encrypt are both ticked, so the check at the end proves that a refused Next still
    // records them.
    fillDataFile(path, true, true);
    next();
    // An accepted file leads to the password page, because encrypt is ticked, and only the file's
    // name, without its folder, is stored.
    if (c.expected == msg::kNone) {
        EXPECT_TRUE(messageIds().empty());
        EXPECT_EQ(active(), page::kNewPassword);
        EXPECT_EQ(state().dataFileName, c.name);
        return;
    }
    // Exactly one message may appear, so no other check runs before this one or after it.
    ASSERT_EQ(messageIds(), std::vector<MessageId>{c.expected});
    EXPECT_EQ(active(), page::kDataFile);
    const auto& shown = modal().messages.front();
    EXPECT_EQ(shown.caption,
              c.pageStyle ? QStringLiteral("Velmoran for Windows 95/98/NT") : QStringLiteral("Velmoran"));
    EXPECT_EQ(shown.icon, c.pageStyle ? MessageIcon::Exclamation : MessageIcon::None);
    // The choices are recorded before the checks.
    EXPECT_TRUE(state().doHide);
    EXPECT_TRUE(state().doEncrypt);
}

// A missing file and a folder give the same message. Only the empty file is reported in the other
// box style, with the short caption and no icon.
INSTANTIATE_TEST_SUITE_P(Cases, DataFileTest,
                         ::testing::Values(DataFileCase{"", msg::kDataFileNameEmpty, true},
                                           DataFileCase{"missing.doc", msg::kDataFileUnreadable, true},
                                           DataFileCase{"folder", msg::kDataFileUnreadable, true},
                                           DataFileCase{"empty", msg::kDataFileEmpty, false},
                                           DataFileCase{"report.doc", msg::kNone, true}));

// 1 << 32 is 4294967296 bytes, one byte more than the largest value a 32-bit unsigned number can
// hold.
TEST_F(ValidationTest, DataFileOf4GiBIsRefused)
{
    const std::string big = dir.file("big.bin");
    {
        // The stream is closed at the end of this block, leaving an empty file for resize_file to
        // grow.
        std::ofstream out(big, std::ios::binary);
    }
    std::error_code error;
    std::filesystem::resize_file(big, std::uint64_t{1} << 32, error);
    // Some file systems cannot make sparse files, so the test is skipped rather than failed there.
    if (error)
        GTEST_SKIP() << "cannot make a sparse 4 GiB file here: " << error.message();
    toDataFile();
    fillDataFile(big, true, false);
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kDataFileTooLarge});
    EXPECT_EQ(active(), page::kDataFile);
}

TEST_F(ValidationTest, BrowseFillsTheDataFieldAndKeepsTheTicks)
{
    toDataFile();
    setChecked("wipeCheck", true);
    // The queued answer is what the harness's file dialog returns when the browse button asks for
    // a file.
    modal().files = {fromStd(dataPath)};
    click("browseButton");
    ASSERT_EQ(modal().fileRequests.size(), 1u);
    EXPECT_EQ(modal().fileRequests[0].title, QStringLiteral("Open file to hide and/or encrypt"));
    EXPECT_EQ(modal().fileRequests[0].filters[0].label, QStringLiteral("All files (*.*)"));
    EXPECT_EQ(control<QLineEdit>("dataFileEdit")->text().toStdString(), dataPath);
    // Choosing a file must leave the wipe tick as it was set before browsing.
    EXPECT_TRUE(control<QAbstractButton>("wipeCheck")->isChecked());
    // The wizard's current folder becomes the folder of the file that was chosen.
    EXPECT_EQ(app().currentFolder(), dir.path().string());
}

struct PasswordCase {
    const char* password;
    const char* confirmation;
    MessageId expected;
};

void PrintTo(const PasswordCase& c, std::ostream* os)
{
    *os << "'" << c.password << "'/'" << c.confirmation << "' gives " << c.expected;
}

class PasswordTest : public ValidationTest, public ::testing::WithParamInterface<PasswordCase> {};

// The case "abcd"/"abce" is both too short and mismatched, and it gives the mismatch message, so
// the comparison runs before the length check. Five characters are accepted and four are refused.
TEST_P(PasswordTest, MismatchBeforeLength)
{
    const PasswordCase& c = GetParam();
    pastDataFile(true, true);
    ASSERT_EQ(active(), page::kNewPassword);
    // This is a marker value: a refused Next must leave it in place, and an accepted one must
    // replace it.
    state().password = "earlier";
    fillPassword(c.password, c.confirmation);
    next();
    if (c.expected == msg::kNone) {
        EXPECT_TRUE(messageIds().empty());
        EXPECT_EQ(active(), page::kCarrier);
        EXPECT_EQ(state().password, c.password);
    } else {
        EXPECT_EQ(messageIds(), std::vector<MessageId>{c.expected});
        EXPECT_EQ(active(), page::kNewPassword);
        EXPECT_EQ(state().password, "earlier") << "a refused Next keeps the earlier password";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordTest,
                         ::testing::Values(PasswordCase{"abcde", "abcde", msg::kNone},
                                           PasswordCase{"abcd", "abcd", msg::kPasswordTooShort},
                                           PasswordCase{"abcde", "abcdE", msg::kPasswordsDiffer},
                                           PasswordCase{"abcd", "abce", msg::kPasswordsDiffer},
                                           PasswordCase{"", "", msg::kPasswordTooShort}));

// The prompt's wording follows the hide tick. Going back and ticking hide must change the label
// the next time the page is shown.
TEST_F(ValidationTest, PasswordPromptFollowsTheChoice)
{
    pastDataFile(false, true);
    EXPECT_EQ(control<QLabel>("promptLabel")->text(),
              QStringLiteral("Choose a password for encryption. Data will not be hidden."));
    back();
    fillDataFile(dataPath, true, true);
    next();
    EXPECT_EQ(control<QLabel>("promptLabel")->text(),
              QStringLiteral("Choose a password to encrypt the hidden information."));
}

TEST_F(ValidationTest, EncryptedNameEmptyIsRefused)
{
    toNamePage();
    type("encryptedFileEdit", "");
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kEncryptedNameEmpty});
    EXPECT_EQ(active(), page::kEncryptedName);
}

// Next adds ".vef", writes the full name back into the field, and stores it as the carrier path,
// with only "Report.vef" as the file name. The compressed size has been worked out by the time the
// summary page opens.
TEST_F(ValidationTest, EncryptedNameGetsVefAppendedAndKeepsItsCase)
{
    toNamePage();
    type("encryptedFileEdit", dir.file("Out/Report"));
    next();
    // The folder is missing, but the name is only checked, not created, here.
    auto* edit = sheet().page(page::kEncryptedName)->findChild<QLineEdit*>(QStringLiteral("encryptedFileEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), dir.file("Out/Report.vef"));
    EXPECT_EQ(active(), page::kHideSummary);
    EXPECT_EQ(state().carrierPath, dir.file("Out/Report.vef"));
    EXPECT_EQ(state().carrierFileName, "Report.vef");
    ASSERT_TRUE(state().compressedSize.has_value());
    EXPECT_GT(*state().compressedSize, 0);
}

// Only a name that ends in ".vef" is kept as typed: ".vef" inside a folder's name does not count.
TEST_F(ValidationTest, EncryptedNameGetsVefUnlessItEndsInIt)
{
    // The folder exists so that the name is accepted and moves on to the summary page.
    std::filesystem::create_directory(dir.file("my.VEF.dir"));
    toNamePage();
    type("encryptedFileEdit", dir.file("my.VEF.dir/report"));
    next();
    EXPECT_EQ(state().carrierPath, dir.file("my.VEF.dir/report.vef"));
    EXPECT_EQ(active(), page::kHideSummary);
}

TEST_F(ValidationTest, EncryptedNameThatIsTheDataFileIsRefused)
{
    writeFile(dir.file("same.vef"), mixedData(100));
    // The data path is changed before toNamePage, so this file is the one entered on the data-file
    // page.
    dataPath = dir.file("same.vef");
    toNamePage();
    // "SAME.VEF" differs from the data file's name only in letter case, and it is still refused.
    type("encryptedFileEdit", dir.file("SAME.VEF"));
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kEncryptedNameIsDataFile});
    EXPECT_EQ(active(), page::kEncryptedName);
}

TEST_F(ValidationTest, ExistingEncryptedFileAsksBeforeOverwriting)
{
    const std::string target = dir.file("old.vef");
    writeFile(target, std::string("older file"));
    toNamePage();
    type("encryptedFileEdit", target);
    // Answering No leaves the wizard on the name page; the Yes that follows lets it go on to the
    // summary page.
    modal().answers = {Answer::No};
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kAskOverwriteFile});
    EXPECT_EQ(modal().messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(active(), page::kEncryptedName);
    modal().answers = {Answer::Yes};
    next();
    EXPECT_EQ(active(), page::kHideSummary);
    // The target still holds its ten original bytes.
    EXPECT_EQ(readFile(target), std::vector<std::uint8_t>({'o', 'l', 'd', 'e', 'r', ' ', 'f', 'i', 'l', 'e'}))
        << "nothing is written before the job";
}

TEST_F(ValidationTest, EncryptedNameBrowseUsesTheSaveDialog)
{
    toNamePage();
    modal().files = {fromStd(dir.file("chosen.vef"))};
    click("browseButton");
    ASSERT_EQ(modal().fileRequests.size(), 1u);
    const FileDialogRequest& r = modal().fileRequests[0];
    // Choosing a name for the encrypted file uses a save dialog, with "VEF" as its default suffix,
    // not an open dialog.
    EXPECT_EQ(r.kind, FileDialogKind::Save);
    EXPECT_EQ(r.title, QStringLiteral("Select a filename for the encrypted file"));
    EXPECT_EQ(r.filters[0].label, QStringLiteral("Velmoran Encrypted Files (*.vef)"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("VEF"));
    EXPECT_EQ(control<QLineEdit>("encryptedFileEdit")->text().toStdString(), dir.file("chosen.vef"));
}

TEST_F(ValidationTest, CarrierChecksRunInOrder)
{
    std::filesystem::create_directory(dir.file("folder"));
    toCarrierPage();
    // An empty name comes first, then two paths that are not writable regular files: a missing
    // file and a folder.
    const struct {
        std::string path;
        MessageId expected;
    } cases[] = {
        {"", msg::kCarrierNameEmpty},
        {dir.file("missing.bmp"), msg::kCarrierNotWritable},
        {dir.file("folder"), msg::kCarrierNotWritable},
    };
    for (const auto& c : cases) {
        // Messages are cleared on each pass, so messageIds shows only what this Next produced.
        modal().messages.clear();
        fillCarrier(c.path, true, true);
        next();
        EXPECT_EQ(messageIds(), std::vector<MessageId>{c.expected}) << c.path;
        EXPECT_EQ(active(), page::kCarrier);
    }
    // The flags are recorded even by a refused Next.
    EXPECT_TRUE(state().doBackup);
    EXPECT_TRUE(state().keepCarrierTimes);
}

TEST_F(ValidationTest, CarrierThatIsTheDataFileIsRefusedInAnyCaseAndThroughALink)
{
    // The data file is itself a bitmap, and a symbolic link points to it.
    writeFile(dir.file("data.bmp"), bmp24(200, 200));
    dataPath = dir.file("data.bmp");
    std::filesystem::create_symlink(dataPath, dir.file("link.bmp"));
    toCarrierPage();
    for (const std::string& name : {dir.file("DATA.BMP"), dir.file("link.bmp")}) {
        modal().messages.clear();
        if (name == dir.file("DATA.BMP"))
            writeFile(name, bmp24(10, 10)); // a second file whose name differs in case only
        fillCarrier(name);
        next();
        EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kCarrierIsDataFile}) << name;
        EXPECT_EQ(active(), page::kCarrier);
    }
}

TEST_F(ValidationTest, CarrierTooSmallIsRefused)
{
    // An 8x8 bitmap is too small to hold the 3000-byte data file.
    writeFile(dir.file("tiny.bmp"), bmp24(8, 8));
    toCarrierPage();
    fillCarrier(dir.file("tiny.bmp"));
    next();
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kCarrierTooSmall});
    EXPECT_EQ(active(), page::kCarrier);
}

TEST_F(ValidationTest, UnsupportedCarrierAnsweredNoStays)
{
    std::vector<std::uint8_t> raw(60000);
    // The bytes follow a repeating pattern, so the file fits no supported carrier type and the
    // wizard asks whether to hide in it anyway.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
    writeFile(dir.file("blob.raw"), raw);
    toCarrierPage();
    fillCarrier(dir.file("blob.raw"));
    // Answering No keeps the carrier page; the question uses the question icon and names the file.
    modal().answers = {Answer::No};
    next();
    ASSERT_EQ(messageIds(), std::vector<MessageId>{msg::kAskHideInUnsupported});
    EXPECT_EQ(modal().messages[0].icon, MessageIcon::Question);
    EXPECT_TRUE(modal().messages[0].text.contains(fromStd(dir.file("blob.raw"))));
    EXPECT_EQ(active(), page::kCarrier);
}

TEST_F(ValidationTest, CarrierBrowseOffersCarrierTypesFirst)
{
    toCarrierPage();
    modal().files = {fromStd(bitmapPath)};
    click("browseButton");
    ASSERT_EQ(modal().fileRequests.size(), 1u);
    const FileDialogRequest& r = modal().fileRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("Open carrier file"));
    // There are two filters; the carrier filter comes first and lists eight patterns.
    ASSERT_EQ(r.filters.size(), 2);
    EXPECT_EQ(r.filters[0].label, QStringLiteral("Carrier files (*.bmp,*.dib,*.png,*.voc,*.wav,*.flac,*.txt,*.html)"));
    EXPECT_EQ(r.filters[0].patterns.size(), 8);
    EXPECT_EQ(control<QLineEdit>("carrierFileEdit")->text().toStdString(), bitmapPath);
}

// Answers Yes to the unsupported-carrier question, which opens the geometry page, then clears the
// messages so later checks see only their own.
class UnsupportedPageTest : public ValidationTest {
protected:
    void toUnsupportedPage(std::size_t size)
    {
        std::vector<std::uint8_t> raw(size);
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
        writeFile(dir.file("blob.raw"), raw);
        toCarrierPage();
        fillCarrier(dir.file("blob.raw"));
        modal().answers = {Answer::Yes};
        next();
        ASSERT_EQ(active(), page::kCarrierGeometry);
        modal().messages.clear();
    }
};

TEST_F(UnsupportedPageTest, HeaderSizeChecks)
{
    // The header-size cases: empty; 60000, which is the whole file; a number too long to fit; and
    // 59000, which leaves only 1000 bytes for the 3000-byte data and is refused as too small.
    toUnsupportedPage(60000);
    const struct {
        const char* header;
        MessageId expected;
    } cases[] = {{"", msg::kHeaderSizeEmpty},
                 {"60000", msg::kHeaderSizeInvalid},
                 {"99999999999999999999999", msg::kHeaderSizeInvalid},
                 {"59000", msg::kUnsupportedCarrierTooSmall}};
    for (const auto& c : cases) {
        modal().messages.clear();
        type("headerSizeEdit", c.header);
        next();
        EXPECT_EQ(messageIds(), std::vector<MessageId>{c.expected}) << c.header;
        EXPECT_EQ(active(), page::kCarrierGeometry);
    }
    modal().messages.clear();
    // With 16-bit samples and no header the page is accepted, and these values are stored in the
    // state.
    click("bits16Radio");
    type("headerSizeEdit", "0");
    next();
    EXPECT_TRUE(messageIds().empty());
    EXPECT_EQ(active(), page::kHideSummary);
    EXPECT_EQ(state().carrierBits, 16);
    EXPECT_EQ(state().carrierHeaderSize, 0);
    EXPECT_EQ(state().carrierKind, CarrierKind::Unsupported);
}

TEST_F(UnsupportedPageTest, HeaderFieldTakesDigitsOnly)
{
    toUnsupportedPage(60000);
    auto* edit = control<QLineEdit>("headerSizeEdit");
    QString text = QStringLiteral("-12");
    int pos = 0;
    // The field's validator refuses a minus sign, so a negative header size cannot be typed.
    EXPECT_EQ(edit->validator()->validate(text, pos), QValidator::Invalid);
}

} // namespace
} // namespace velmoran::test
