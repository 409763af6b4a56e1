// Proves that the help window closes by its Close button, by Escape and by Ctrl+W and opens
// beside the wizard where the screen has room, and that the about box keeps its texts inside
// margins with the build line going on from the version line on one line.
#include "WizardHarness.h"

#include "AboutBox.h"
#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>

namespace velmoran::test {
namespace {

// One placement case: the wizard's frame, the help window's size, and the top-left corner the help
// window must get.
struct BesideCase {
    const char* name;
    QRect wizard;
    QSize help;
    QPoint expected;
};

// gtest prints a parameter through this overload, so failure output shows the case's name instead
// of its raw bytes.
void PrintTo(const BesideCase& c, std::ostream* os)
{
    *os << c.name;
}

class BesideTest : public ::testing::TestWithParam<BesideCase> {};

TEST_P(BesideTest, TheHelpWindowGoesBesideTheWizard)
{
    // A 1920 by 1040 work area shared by all cases; the placed help window must fit wholly inside
    // it.
    const QRect free(0, 0, 1920, 1040);
    const BesideCase& c = GetParam();
    const QRect placed = besideRect(c.wizard, c.help, free);
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), c.help);
    EXPECT_TRUE(free.contains(placed));
}

// The expected corners follow an eight-pixel gap and clamping. The wizard's right edge at 700
// gives 708. On the left, 1200 - 8 - 560 gives 632. A wizard from 400 to 1600 has room on neither
// side, so 1920 - 560 gives 1360. A wizard at y 800 would push the 520-high window to 1320, past
// 1040, so y becomes 1040 - 520 = 520.
INSTANTIATE_TEST_SUITE_P(
    Cases, BesideTest,
    ::testing::Values(BesideCase{"RoomOnTheRight", QRect(100, 100, 600, 420), QSize(560, 520), QPoint(708, 100)},
                      BesideCase{"RoomOnTheLeftOnly", QRect(1200, 100, 600, 420), QSize(560, 520), QPoint(632, 100)},
                      BesideCase{"NoRoomEitherSide", QRect(400, 100, 1200, 420), QSize(560, 520), QPoint(1360, 100)},
                      BesideCase{"LowWizardKeepsTheHelpOnTheScreen", QRect(100, 800, 600, 200), QSize(560, 520),
                                 QPoint(708, 520)}));

class HelpWindowTest : public WizardTest {
protected:
    // Opens help with F1 and makes the help window active so later key clicks reach it. It checks
    // with EXPECT because gtest's fatal assertions work only in functions returning void, and it
    // returns null when no window appeared.
    HelpWindow* openHelp()
    {
        sheet().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet()));
        QTest::keyClick(&sheet(), Qt::Key_F1);
        HelpWindow* help = app().helpWindow();
        EXPECT_NE(help, nullptr);
        if (help) {
            EXPECT_TRUE(help->isVisible());
            help->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(help));
        }
        return help;
    }
};

TEST_F(HelpWindowTest, CloseEscapeAndCtrlWCloseIt)
{
    toDataFile();
    HelpWindow* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    // Reopening must give back the same object, so closing only hid it.
    ASSERT_EQ(openHelp(), help);
    QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(help->isVisible());

    ASSERT_EQ(openHelp(), help);
    auto* buttons = help->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(help->isVisible());
}

TEST_F(WizardTest, TheAboutBoxKeepsItsTextInsideMarginsAndTheBuildLineOnTheVersionLine)
{
    constexpr int kLeastMargin = 6;
    start();
    AboutBox about(app());
    about.show();
    // Handles pending events, such as posted layout requests, so the sizes and positions read
    // below are settled ones.
    QCoreApplication::processEvents();
    const auto* text = about.findChild<QLabel*>(QStringLiteral("versionLabel"));
    ASSERT_NE(text, nullptr);
    const QStringList lines = text->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Velmoran for Windows 95/98/NT"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Version 1.5, built on "))) << lines[1].toStdString();
    // Without word wrap each text line stays one line, so the label must be at least as wide as
    // each line's advance.
    EXPECT_FALSE(text->wordWrap());
    const QFontMetrics metrics(text->font());
    for (const QString& line : lines)
        EXPECT_GE(text->width(), metrics.horizontalAdvance(line)) << line.toStdString();

    // The dialog's rectangle shrunk by six pixels on every side; each named child must lie wholly
    // within it.
    const QRect inside = about.rect().adjusted(kLeastMargin, kLeastMargin, -kLeastMargin, -kLeastMargin);
    for (const char* name : {"pictureLabel", "versionLabel", "okButton", "onlineButton"}) {
        const auto* w = about.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(inside.contains(w->geometry())) << name;
    }
}

} // namespace
} // namespace velmoran::test
