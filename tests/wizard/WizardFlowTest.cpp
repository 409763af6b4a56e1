// Proves that the hide side of the wizard sets the wizard buttons each page asks for, closes and cancels as it should,
// proposes names anew and opens each page's help topic; its routes are walked in RouteTest.
#include "WizardHarness.h"
#include "MessageIds.h"

#include "CDialogMain.h"
#include "HelpWindow.h"
#include "Paths.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QtTest/QTest>

namespace velmoran::test {
namespace {

// The wizard button flags are bits; this is the set a middle page shows.
constexpr int kBackNext = CMyPropertySheet::Back | CMyPropertySheet::Next;

class FlowTest : public WizardTest {
protected:
    // Each test starts with a 3000-byte data file in the temporary folder.
    void SetUp() override
    {
        WizardTest::SetUp();
        dataPath = dir.file("report.doc");
        writeFile(dataPath, mixedData(3000));
    }

    std::string dataPath;
};

TEST_F(FlowTest, TheStartPageOffersNextAloneAndTheDataPageNeedsAChoice)
{
    start();
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Next);
    EXPECT_FALSE(sheet().backButton()->isEnabled());
    next();
    ASSERT_EQ(active(), page::kDataFile);
    EXPECT_EQ(sheet().wizardButtons(), kBackNext);

    // With neither hide nor encrypt chosen there is nothing to do, so Next is taken away and only
    // Back remains.
    setChecked("hideCheck", false);
    setChecked("encryptCheck", false);
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Back);
    next();
    EXPECT_EQ(active(), page::kDataFile) << "a disabled Next must not move";
    setChecked("encryptCheck", true);
    EXPECT_EQ(sheet().wizardButtons(), kBackNext);
}

TEST_F(FlowTest, UnhideChoiceLeadsToTheUnhideFilePage)
{
    start();
    control<QRadioButton>("unhideRadio")->click();
    next();
    EXPECT_EQ(active(), page::kUnhideFile);
    back();
    EXPECT_EQ(active(), page::kWelcome);
}

TEST_F(FlowTest, CancelOnAnInputPageClosesWithoutAQuestion)
{
    toDataFile();
    sheet().cancelButton()->click();
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_TRUE(messageIds().empty());
}

TEST_F(FlowTest, EscapeAndCloseAreRefusedOnTheProgressPage)
{
    toDataFile();
    // Encrypt only. The four presses go from the data file to the password, to the encrypted-file
    // name, to the summary, and from the summary into the job and its progress page.
    fillDataFile(dataPath, false, true);
    next();
    fillPassword("secret", "secret");
    next();
    next();
    next();
    ASSERT_EQ(active(), page::kHideProgress);
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Next);
    EXPECT_FALSE(sheet().cancelButton()->isEnabled());

    // Escape and a close request are each refused with the same message, so two identical ids are
    // recorded in that order.
    QTest::keyClick(&sheet(), Qt::Key_Escape);
    sheet().close();
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_EQ(messageIds(), (std::vector<MessageId>{msg::kCannotCancel, msg::kCannotCancel}));
}

TEST_F(FlowTest, TheFinishPageShowsCloseAlone)
{
    toDataFile();
    fillDataFile(dataPath, false, true);
    next();
    fillPassword("secret", "secret");
    next();
    next();
    next();
    // One press past the progress page reaches the finish page, whose only button is Finish,
    // labelled Close.
    next();
    ASSERT_EQ(active(), page::kHideFinish);
    EXPECT_EQ(sheet().wizardButtons(), CMyPropertySheet::Finish);
    EXPECT_TRUE(sheet().finishButton()->isVisible());
    EXPECT_EQ(sheet().finishButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(sheet().backButton()->isVisible());
    EXPECT_FALSE(sheet().nextButton()->isVisible());
    sheet().finishButton()->click();
    EXPECT_FALSE(sheet().isVisible());
}

TEST_F(FlowTest, ReturningToTheDataPageMakesTheNamePageProposeAnew)
{
    toDataFile();
    fillDataFile(dataPath, false, true);
    next();
    fillPassword("secret", "secret");
    next();
    // The name page proposes the data file's name with .vef added, in the current folder.
    EXPECT_EQ(control<QLineEdit>("encryptedFileEdit")->text().toStdString(), dir.file("report.doc.vef"));
    // Two presses back go through the password page to the data page. The password stays filled,
    // so two presses forward reach the name page again.
    back();
    back();
    const std::string other = dir.file("other.txt");
    writeFile(other, std::string("other data"));
    fillDataFile(other, false, true);
    next();
    next();
    EXPECT_EQ(control<QLineEdit>("encryptedFileEdit")->text().toStdString(), dir.file("other.txt.vef"));
}

TEST_F(FlowTest, HelpOpensThePagesTopic)
{
    toDataFile();
    sheet().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet()));
    QTest::keyClick(&sheet(), Qt::Key_F1);
    ASSERT_NE(app().helpWindow(), nullptr);
    // The topic follows the active page; the data-file page opens the topic whose text names the
    // wipe option.
    EXPECT_EQ(app().helpWindow()->topic(), QStringLiteral("data-file"));
    EXPECT_TRUE(app().helpWindow()->text().contains(QStringLiteral("Wipe data file")));
    // The Help button shows the same window the F1 key opened.
    sheet().helpButton()->click();
    EXPECT_TRUE(app().helpWindow()->isVisible());
}

} // namespace
} // namespace velmoran::test
