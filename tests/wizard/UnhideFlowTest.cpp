// Proves that the unhide side of the wizard goes on after a start with a file on the command line, sets the wizard
// buttons each page asks for, starts every file afresh, and opens each page's help topic; its routes are walked in
// RouteTest.
#include "UnhideHarness.h"
#include "MessageIds.h"

#include "../cli/CarrierFiles.h"
#include "CDialogMain.h"
#include "HelpWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace velmoran::test {
namespace {

// The buttons of every unhide page between the welcome page and the summary.
constexpr int kBackNext = CMyPropertySheet::Back | CMyPropertySheet::Next;
constexpr const char* kPassword = "violet ladder";

// Adds an encrypted copy of the harness's data file under kPassword, so each test can unhide a
// file that decrypts.
class UnhideFlowTest : public UnhideTest {
protected:
    void SetUp() override
    {
        UnhideTest::SetUp();
        vefPath = encryptedAs("report.doc.VEF", kPassword);
    }

    std::string vefPath;
};

// A file given on the command line skips the welcome page, yet Back still reaches it, with the
// unhide side chosen there.
TEST_F(UnhideFlowTest, CommandLineStartShowsTheFileAndGoesOn)
{
    start({fromStd(vefPath)});
    ASSERT_EQ(active(), page::kUnhideFile);
    EXPECT_EQ(control<QLineEdit>("unhideFileEdit")->text().toStdString(), vefPath);
    EXPECT_EQ(sheet().wizardButtons(), kBackNext);
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    EXPECT_TRUE(state().isEncryptedFile);
    // Password page to file page, then file page to welcome page.
    back();
    back();
    ASSERT_EQ(active(), page::kWelcome);
    EXPECT_TRUE(control<QRadioButton>("unhideRadio")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("hideRadio")->isChecked());
}

TEST_F(UnhideFlowTest, ProgressAndFinishPagesOfferNextThenCloseAlone)
{
    toRestoreName(vefPath, kPassword);
    // From the restore-name page: the first Next leads to the summary, the second starts the job
    // on the progress page.
    next();
    next();
    ASSERT_EQ(active(), page::kUnhideProgress);
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Next);
    EXPECT_FALSE(sheet().cancelButton()->isEnabled());
    // Escape and a close request are each refused with the same message, so it is recorded twice
    // and the sheet stays up.
    QTest::keyClick(&sheet(), Qt::Key_Escape);
    sheet().close();
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_EQ(messageIds(), (std::vector<MessageId>{msg::kCannotCancel, msg::kCannotCancel}));

    next();
    ASSERT_EQ(active(), page::kUnhideFinish);
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Finish);
    EXPECT_EQ(sheet().finishButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(sheet().backButton()->isVisible());
    EXPECT_FALSE(sheet().nextButton()->isVisible());
    // The finish button, labelled Close, is the only way out and hides the sheet.
    sheet().finishButton()->click();
    EXPECT_FALSE(sheet().isVisible());
}

TEST_F(UnhideFlowTest, AnotherFileStartsAfresh)
{
    // A ".vef" up to the restore-name page, then back to the file page for a carrier.
    toRestoreName(vefPath, kPassword);
    type("restoreFileEdit", dir.file("chosen.doc"));
    back();
    back();
    ASSERT_EQ(active(), page::kUnhideFile);
    // An empty password still hides; this overload finds the carrier's kind itself from the
    // written bitmap.
    const std::string bitmap = hiddenIn("photo.bmp", bmpFile(200, 200, 24), "");
    fillUnhideFile(bitmap);
    next();
    ASSERT_EQ(active(), page::kUnhidePassword);
    // Everything found for the earlier file is dropped once another file is read.
    EXPECT_FALSE(state().isEncryptedFile) << "a carrier after a .vef is read as a carrier";
    EXPECT_EQ(state().carrierKind, CarrierKind::Bitmap);
    EXPECT_TRUE(control<QLineEdit>("passwordEdit")->text().isEmpty()) << "the earlier password is gone";
    next();
    ASSERT_EQ(active(), page::kRestoreName);
    EXPECT_EQ(control<QLineEdit>("restoreFileEdit")->text().toStdString(), dir.file("report.doc"))
        << "the earlier name is gone: a new one is proposed";
}

TEST_F(UnhideFlowTest, ClearSecretsCoversTheUnhidePages)
{
    toRestoreName(vefPath, kPassword);
    // Besides the job state, every line edit on the file and password pages must be empty after
    // the pages are shown again.
    app().clearSecrets();
    EXPECT_TRUE(state().password.empty());
    EXPECT_TRUE(state().carrierPath.empty());
    EXPECT_TRUE(state().dataPath.empty());
    // The pages' own fields are gone too: showing them again brings back no path or password.
    for (const int p : {page::kUnhideFile, page::kUnhidePassword}) {
        sheet().setActivePage(p);
        for (QLineEdit* edit : page()->findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    }
    // The restore-name page may propose a name, but not the one derived from the cleared file.
    sheet().setActivePage(page::kRestoreName);
    EXPECT_FALSE(control<QLineEdit>("restoreFileEdit")->text().contains(QStringLiteral("report.doc")));
}

// One help check: the page to show, the topic it must open, and a phrase that topic's text must
// contain.
struct HelpCase {
    int page;
    const char* topic;
    const char* phrase;
};

void PrintTo(const HelpCase& c, std::ostream* os)
{
    *os << c.topic;
}

// Needs no data or encrypted file, so it builds on the plain wizard fixture.
class UnhideHelpTest : public WizardTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(UnhideHelpTest, HelpOpensThePagesTopic)
{
    start();
    // The page is made active directly, without walking a route to it.
    sheet().setActivePage(GetParam().page);
    sheet().pressHelp();
    ASSERT_NE(app().helpWindow(), nullptr);
    EXPECT_EQ(app().helpWindow()->topic(), QString::fromLatin1(GetParam().topic));
    EXPECT_TRUE(app().helpWindow()->text().contains(QString::fromLatin1(GetParam().phrase)))
        << app().helpWindow()->text().toStdString();
}

// The geometry page appears twice so that one topic is checked for two phrases.
INSTANTIATE_TEST_SUITE_P(Pages, UnhideHelpTest,
                         ::testing::Values(HelpCase{page::kUnhideFile, "unhide-file", "Velmoran Encrypted File"},
                                           HelpCase{page::kUnhidePassword, "unhide-password", "Letter case counts"},
                                           HelpCase{page::kRestoreName, "restore-name",
                                                    "Velmoran asks before it is overwritten"},
                                           // "See help for details." of the header-size messages points here.
                                           HelpCase{page::kUnhideGeometry, "unhide-unsupported", "Header size"},
                                           HelpCase{page::kUnhideGeometry, "unhide-unsupported", "Bit depth"},
                                           HelpCase{page::kUnhideSummary, "unhide-summary", "cannot be cancelled"},
                                           HelpCase{page::kUnhideProgress, "unhide-progress", "the source is never wiped"},
                                           HelpCase{page::kUnhideFinish, "unhide-finish", "View unhidden/decrypted file"}));

} // namespace
} // namespace velmoran::test
