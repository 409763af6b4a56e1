// Proves start-up with and without a file on the command line, the clearing of every path and password at the end, the
// about box's texts, and that files dropped on the file fields fill them.
#include "WizardHarness.h"
#include "MessageIds.h"

#include "AboutBox.h"
#include "CDialogMain.h"
#include "FileLineEdit.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

namespace velmoran::test {
namespace {

TEST_F(WizardTest, WithoutACommandLineTheStartPageComesFirst)
{
    // With no arguments the wizard opens on the welcome page, and no carrier path is taken from a
    // command line; the page-count check fails if a page is added or removed without changing
    // page::kCount.
    start();
    EXPECT_EQ(app().startIndex(), page::kWelcome);
    EXPECT_EQ(active(), page::kWelcome);
    EXPECT_EQ(sheet().pageCount(), page::kCount);
    EXPECT_TRUE(state().carrierPath.empty());
    EXPECT_EQ(sheet().windowTitle(), QStringLiteral("Velmoran for Windows 95/98/NT"));
}

// One command-line case: the argument exactly as it is passed, and the carrier path the wizard
// must store for it.
struct CommandLineCase {
    const char* argument;
    const char* carrierPath;
};

// Google Test uses this to name each case in its output; only the argument is printed, because the
// expected path often repeats it.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.argument;
}

class CommandLineTest : public WizardTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, AFileLandsOnTheUnhidePage)
{
    // The argument is converted from UTF-8, so the non-ASCII case reaches the wizard as the same
    // characters.
    start({QString::fromUtf8(GetParam().argument)});
    EXPECT_EQ(app().startIndex(), page::kUnhideFile);
    EXPECT_EQ(active(), page::kUnhideFile);
    // A plain path is stored unchanged. A file URL becomes a local path with %20 turned into a
    // space. A quoted name keeps its quotes.
    EXPECT_EQ(state().carrierPath, GetParam().carrierPath);
    // A file given on the command line also sets the welcome page's choice to unhide, so going
    // back shows that radio button ticked rather than the default.
    EXPECT_EQ(static_cast<CDialogMain*>(app().sheet().page(page::kWelcome))->choice(), CDialogMain::kUnhide);
    back();
    ASSERT_EQ(active(), page::kWelcome);
    EXPECT_TRUE(control<QRadioButton>("unhideRadio")->isChecked());
}

// The cases cover four kinds of argument: a plain path, a file URL with an escaped space, a name
// in quotes, and a name with non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest,
                         ::testing::Values(CommandLineCase{"/home/me/x.vef", "/home/me/x.vef"},
                                           CommandLineCase{"file:///home/me/My%20Photo.bmp", "/home/me/My Photo.bmp"},
                                           CommandLineCase{"\"quoted name.bmp\"", "\"quoted name.bmp\""},
                                           CommandLineCase{"Grüße.txt", "Grüße.txt"}));

TEST_F(WizardTest, ClearSecretsOverwritesStatePagesAndLineEdits)
{
    // The route goes through the data-file page and the password page, so the state holds real
    // paths, file names and a password before clearing.
    const std::string dataPath = dir.file("report.doc");
    writeFile(dataPath, mixedData(2000));
    toDataFile();
    fillDataFile(dataPath, false, true);
    next();
    fillPassword("my secret words", "my secret words");
    next();
    ASSERT_EQ(active(), page::kEncryptedName);
    // Both cipher arrays are filled with non-zero bytes, so a zeroed array can be told apart from
    // one that was never touched.
    state().cipher.S.fill(0xAB);
    state().cipher.K.fill(0xCD);
    // The buffer's address and length are taken before clearing, so the bytes can be read again
    // after the string has been emptied.
    const char* passwordBytes = state().password.data();
    const std::size_t passwordLength = state().password.size();

    app().clearSecrets();

    for (const std::string* s :
         {&state().password, &state().dataPath, &state().dataFileName, &state().carrierPath, &state().carrierFileName})
        EXPECT_TRUE(s->empty());
    // The buffer the password lived in is still the string's own (its capacity is kept) and holds zeros now.
    ASSERT_EQ(state().password.data(), passwordBytes);
    // Reading through the saved pointer is valid only because the assertion above proved that the
    // string still owns that buffer.
    EXPECT_EQ(std::string(passwordBytes, passwordLength), std::string(passwordLength, '\0'));
    EXPECT_EQ(state().cipher.S, decltype(state().cipher.S){});
    EXPECT_EQ(state().cipher.K, decltype(state().cipher.K){});
    EXPECT_EQ(state().carrierKind, CarrierKind::NoCarrier);
    // Every line edit on every page must be empty; its object name is printed on failure to point
    // at the field that kept its text.
    for (int i = 0; i < sheet().pageCount(); ++i) {
        for (QLineEdit* edit : sheet().page(i)->findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    }
    // Fields wiped too: showing them again brings back nothing.
    sheet().setActivePage(page::kNewPassword);
    EXPECT_TRUE(control<QLineEdit>("passwordEdit")->text().isEmpty());
    sheet().setActivePage(page::kDataFile);
    EXPECT_TRUE(control<QLineEdit>("dataFileEdit")->text().isEmpty());
}

TEST_F(WizardTest, AboutBoxShowsVersionAndBuildLines)
{
    start();
    QString version;
    QString build;
    // The harness calls this when the about box is shown: it saves both texts, then presses the
    // online button, which should ask to open one URL.
    modal().onDialog = [&](QDialog& dialog) {
        auto& about = static_cast<AboutBox&>(dialog);
        version = about.versionText();
        build = about.buildText();
        about.findChild<QPushButton*>(QStringLiteral("onlineButton"))->click();
    };
    // The about box opens from the welcome page's button; the harness records its title as the
    // only dialog.
    click("aboutButton");
    ASSERT_EQ(modal().dialogs.size(), 1u);
    EXPECT_EQ(modal().dialogs[0], QStringLiteral("About Velmoran for Windows 95/98/NT"));
    EXPECT_EQ(version, QStringLiteral("Velmoran for Windows 95/98/NT\nVersion 1.5"));
    // The build date changes with every build, so only its form is checked: ", built on ", a
    // three-letter month, the day, a four-digit year, then " @ " and hh:mm:ss, ending in a space.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^, built on [A-Z][a-z]{2} [0-9]{1,2} [0-9]{4} @ [0-9]{2}:[0-9]{2}:[0-9]{2} $"))
                    .match(build)
                    .hasMatch())
        << build.toStdString();
    ASSERT_EQ(modal().urls.size(), 1u);
    // The online button opens a local index.html file, and that file must exist next to the
    // program.
    EXPECT_TRUE(modal().urls[0].toLocalFile().endsWith(QStringLiteral("/index.html")));
    EXPECT_TRUE(QFileInfo::exists(modal().urls[0].toLocalFile()));
}

TEST_F(WizardTest, AboutBoxReportsAPageThatCannotBeOpened)
{
    start();
    // The harness makes opening a URL fail, and the only message shown is then the one saying the
    // file cannot be displayed.
    modal().openUrlSucceeds = false;
    modal().onDialog = [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("onlineButton"))->click(); };
    click("aboutButton");
    EXPECT_EQ(messageIds(), std::vector<MessageId>{msg::kCannotDisplayFile});
}

TEST_F(WizardTest, AFileDroppedOnAFileFieldFillsIt)
{
    toDataFile();
    auto* edit = control<FileLineEdit>("dataFileEdit");
    ASSERT_NE(edit, nullptr);
    // Text typed before the drop must be replaced by the dropped path, not added to it.
    edit->setText(QStringLiteral("typed before"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dropped file.doc"))});
    // The drag-enter event must be accepted, or Qt would not deliver the drop that follows.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &drop);
    // The field takes the local path from the dropped file URL, with the space kept as typed.
    EXPECT_EQ(edit->text(), QStringLiteral("/tmp/dropped file.doc"));
}

TEST_F(WizardTest, MnemonicsChooseTheControls)
{
    toDataFile();
    // Alt shortcuts only reach a window that is active, so the test waits until it is before
    // pressing a key.
    sheet().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet()));
    ASSERT_TRUE(control<QAbstractButton>("wipeCheck") != nullptr);
    EXPECT_FALSE(control<QAbstractButton>("wipeCheck")->isChecked());
    // Alt+W is expected to tick the wipe check box on the data-file page.
    QTest::keyClick(&sheet(), Qt::Key_W, Qt::AltModifier);
    // A mnemonic clicks with a short animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QAbstractButton>("wipeCheck")->isChecked(); }, 2000));
}

} // namespace
} // namespace velmoran::test
