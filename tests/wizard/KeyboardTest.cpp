// Proves that the wizard can be driven by the keyboard alone: however a page was reached (Next
// by mouse, Enter, Alt+N, the command line, Alt+Left or Alt+B from the page after it), what the
// user types next lands in the page's first field and Enter takes it; and whole routes run from
// the first key to the last. Keys go through the window, as a keyboard's do.
#include "UnhideHarness.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <filesystem>
#include <ostream>
#include <sstream>

namespace velmoran::test {
namespace {

constexpr const char* kPassword = "kestrel 7 lantern";
constexpr const char* kOtherPassword = "quiet harbour 42";
constexpr std::int64_t kRawHeader = 52;

enum class Way { Mouse, Enter, AltN, AltLeft, AltB, Start };

class KeyboardTest;
using Step = void (KeyboardTest::*)();

// A page, the walks that end where a way to it starts, and what is typed on it.
struct Target {
    const char* name;
    int page;
    Step before;      // to the page whose Next leads here, filled in; null when there is none
    Step after;       // to the page whose Back leads here; null when there is none
    bool altB;        // the page after has no control of its own on Alt+B
    Step typeAndTake; // types on the page, presses Enter and checks that the page took the text
};

struct Case {
    Target target;
    Way way;
};

void PrintTo(const Case& c, std::ostream* os)
{
    static const char* const kWays[] = {"Mouse", "Enter", "AltN", "AltLeft", "AltB", "Start"};
    *os << c.target.name << "By" << kWays[static_cast<int>(c.way)];
}

class KeyboardTest : public UnhideTest, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override
    {
        UnhideTest::SetUp();
        typedData = dir.file("typed.doc");
        writeFile(typedData, mixedData(2000));
        bitmapPath = dir.file("photo.bmp");
        writeFile(bitmapPath, bmp24(200, 200));
        rawPath = dir.file("blob.raw");
        std::vector<std::uint8_t> raw(200000);
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
        writeFile(rawPath, raw);
    }

    // Start-up with the sheet the active window, so that its shortcuts answer.
    void startActive(const QStringList& arguments = {})
    {
        start(arguments);
        sheet().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet()));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(sheet().windowHandle(), k, modifiers);
    }
    void typeKeys(const std::string& text)
    {
        for (char c : text)
            QTest::keyClick(sheet().windowHandle(), c);
    }
    // Mnemonics click with a short animation: the page changes a moment after the key.
    void mnemonic(Qt::Key k)
    {
        const int before = active();
        key(k, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return active() != before; }, 2000))
            << "Alt+" << char(k) << " left the page as it was";
    }
    void go(Way way)
    {
        switch (way) {
        case Way::Mouse:
            QTest::mouseClick(sheet().nextButton(), Qt::LeftButton);
            break;
        case Way::Enter:
            key(Qt::Key_Return);
            break;
        case Way::AltN:
            mnemonic(Qt::Key_N);
            break;
        case Way::AltLeft:
            key(Qt::Key_Left, Qt::AltModifier);
            break;
        case Way::AltB:
            mnemonic(Qt::Key_B);
            break;
        case Way::Start:
            break;
        }
    }
    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // Walks, each ending on a page with its fields filled in by the harness.
    void atStart() { startActive(); }
    void atStartForUnhide()
    {
        startActive();
        click("unhideRadio");
    }
    void atData(bool hide, bool encrypt)
    {
        startActive();
        next();
        ASSERT_EQ(active(), page::kDataFile);
        fillDataFile(dataPath, hide, encrypt);
    }
    void atDataToEncrypt() { atData(true, true); }
    void atDataToHide() { atData(true, false); }
    void atPasswordToEncryptOnly()
    {
        atData(false, true);
        next();
        fillPassword(kPassword, kPassword);
    }
    void atPasswordToHide()
    {
        atDataToEncrypt();
        next();
        fillPassword(kPassword, kPassword);
    }
    void atRawCarrier()
    {
        atDataToHide();
        next();
        fillCarrier(rawPath);
        modal().answers = {Answer::Yes};
    }
    void atCarrier()
    {
        atDataToHide();
        next();
        fillCarrier(bitmapPath);
    }
    void atHideSummaryAfterCarrier()
    {
        atCarrier();
        next();
        ASSERT_EQ(active(), page::kHideSummary);
    }
    void atHideSummaryAfterRaw()
    {
        atRawCarrier();
        next();
        ASSERT_EQ(active(), page::kCarrierGeometry);
        type("headerSizeEdit", std::to_string(kRawHeader));
        next();
        ASSERT_EQ(active(), page::kHideSummary);
    }
    void atHideSummaryAfterName()
    {
        atPasswordToEncryptOnly();
        next();
        ASSERT_EQ(active(), page::kEncryptedName);
        next();
        ASSERT_EQ(active(), page::kHideSummary);
    }
    void atCarrierAfterPassword()
    {
        atPasswordToHide();
        next();
        ASSERT_EQ(active(), page::kCarrier);
    }
    void atPasswordAfterData()
    {
        atDataToEncrypt();
        next();
        ASSERT_EQ(active(), page::kNewPassword);
    }
    void atDataAfterStart()
    {
        startActive();
        next();
        ASSERT_EQ(active(), page::kDataFile);
    }
    void atUnhideFileAfterStart()
    {
        atStartForUnhide();
        next();
        ASSERT_EQ(active(), page::kUnhideFile);
    }

    void atUnhideFile()
    {
        atUnhideFileAfterStart();
        fillUnhideFile(hiddenIn("given.bmp", bmp24(200, 200), kPassword));
    }
    void atUnhideFileRaw()
    {
        atUnhideFileAfterStart();
        fillUnhideFile(rawHidden());
        modal().answers = {Answer::Yes};
    }
    // The command line names an encrypted file: the wizard opens on the unhide file page.
    void atCommandLine() { startActive({fromStd(encryptedAs("given.vef", kPassword))}); }
    void atUnhidePassword()
    {
        atUnhideFile();
        next();
        ASSERT_EQ(active(), page::kUnhidePassword);
        type("passwordEdit", kPassword);
    }
    void atUnhidePasswordAfterRaw()
    {
        atUnhideFileRaw();
        next();
        ASSERT_EQ(active(), page::kUnhideGeometry);
        type("headerSizeEdit", std::to_string(kRawHeader));
        next();
        ASSERT_EQ(active(), page::kUnhidePassword);
    }
    void atRestoreName()
    {
        atUnhidePassword();
        next();
        ASSERT_EQ(active(), page::kRestoreName);
    }
    void atUnhideSummary()
    {
        atRestoreName();
        next();
        ASSERT_EQ(active(), page::kUnhideSummary);
    }

    std::string rawHidden()
    {
        return hiddenIn("raw-given.raw", readFile(rawPath), Carrier{CarrierKind::Unsupported, 8, kRawHeader},
                        kPassword);
    }

    // What is typed on each page, and the proof that Enter took it.
    void takeChoice()
    {
        const bool hide = control<QRadioButton>("hideRadio")->isChecked();
        key(hide ? Qt::Key_Down : Qt::Key_Up);
        key(Qt::Key_Return);
        EXPECT_EQ(active(), hide ? page::kUnhideFile : page::kDataFile);
    }
    void takeDataFile()
    {
        typeKeys(typedData);
        key(Qt::Key_Return);
        EXPECT_EQ(state().dataPath, typedData);
        EXPECT_NE(active(), page::kDataFile);
    }
    void takePassword()
    {
        typeKeys(kOtherPassword);
        key(Qt::Key_Tab);
        typeKeys(kOtherPassword);
        key(Qt::Key_Return);
        EXPECT_EQ(state().password, kOtherPassword);
        EXPECT_NE(active(), page::kNewPassword);
    }
    void takeCarrier()
    {
        typeKeys(bitmapPath);
        key(Qt::Key_Return);
        EXPECT_EQ(state().carrierPath, bitmapPath);
        EXPECT_EQ(active(), page::kHideSummary);
    }
    // The first field is the chosen bit depth: an arrow chooses another, Tab leads to the header size.
    void takeGeometry(int nextPage, bool changeBits)
    {
        auto* chosen = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(chosen, nullptr) << "focus on " << focusName().toStdString();
        EXPECT_TRUE(chosen->isChecked());
        if (changeBits) {
            key(Qt::Key_Right);
            EXPECT_FALSE(chosen->isChecked());
        }
        key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), QStringLiteral("headerSizeEdit"));
        typeKeys(std::to_string(kRawHeader));
        key(Qt::Key_Return);
        EXPECT_EQ(state().carrierHeaderSize, kRawHeader);
        EXPECT_EQ(state().carrierBits, changeBits ? 24 : 8);
        EXPECT_EQ(active(), nextPage);
    }
    void takeHideGeometry() { takeGeometry(page::kHideSummary, true); }
    void takeUnhideGeometry() { takeGeometry(page::kUnhidePassword, false); }
    void takeEncryptedName()
    {
        const std::string name = dir.file("typed.vef");
        typeKeys(name);
        key(Qt::Key_Return);
        EXPECT_EQ(state().carrierPath, name);
        EXPECT_EQ(active(), page::kHideSummary);
    }
    void takeUnhideFile()
    {
        const std::string source = hiddenIn("typed.bmp", bmp24(180, 180), kPassword);
        typeKeys(source);
        key(Qt::Key_Return);
        EXPECT_EQ(state().carrierPath, source);
        EXPECT_EQ(active(), page::kUnhidePassword);
    }
    void takeUnhidePassword()
    {
        typeKeys(kPassword);
        key(Qt::Key_Return);
        EXPECT_EQ(state().password, kPassword);
        EXPECT_EQ(active(), page::kRestoreName);
    }
    void takeRestoreName()
    {
        const std::string name = dir.file("restored.doc");
        typeKeys(name);
        key(Qt::Key_Return);
        EXPECT_EQ(state().dataPath, name);
        EXPECT_EQ(active(), page::kUnhideSummary);
    }

    std::string typedData;
    std::string bitmapPath;
    std::string rawPath;
};

const Target kTargets[] = {
    {"StartPageAfterData", page::kWelcome, nullptr, &KeyboardTest::atDataAfterStart, false, &KeyboardTest::takeChoice},
    {"StartPageAfterUnhideFile", page::kWelcome, nullptr, &KeyboardTest::atUnhideFileAfterStart, false,
     &KeyboardTest::takeChoice},
    {"DataPage", page::kDataFile, &KeyboardTest::atStart, &KeyboardTest::atPasswordAfterData, true,
     &KeyboardTest::takeDataFile},
    {"PasswordPage", page::kNewPassword, &KeyboardTest::atDataToEncrypt, &KeyboardTest::atCarrierAfterPassword, false,
     &KeyboardTest::takePassword},
    {"CarrierPage", page::kCarrier, &KeyboardTest::atDataToHide, &KeyboardTest::atHideSummaryAfterCarrier, true,
     &KeyboardTest::takeCarrier},
    {"UnsupportedCarrierPage", page::kCarrierGeometry, &KeyboardTest::atRawCarrier, &KeyboardTest::atHideSummaryAfterRaw, true,
     &KeyboardTest::takeHideGeometry},
    {"EncryptedNamePage", page::kEncryptedName, &KeyboardTest::atPasswordToEncryptOnly,
     &KeyboardTest::atHideSummaryAfterName, true, &KeyboardTest::takeEncryptedName},
    {"UnhideFilePage", page::kUnhideFile, &KeyboardTest::atStartForUnhide, &KeyboardTest::atUnhidePassword, true,
     &KeyboardTest::takeUnhideFile},
    {"UnhidePasswordPage", page::kUnhidePassword, &KeyboardTest::atUnhideFile, &KeyboardTest::atRestoreName, false,
     &KeyboardTest::takeUnhidePassword},
    {"UnhidePasswordPageAfterCommandLine", page::kUnhidePassword, &KeyboardTest::atCommandLine, nullptr, false,
     &KeyboardTest::takeUnhidePassword},
    {"RestoreNamePage", page::kRestoreName, &KeyboardTest::atUnhidePassword, &KeyboardTest::atUnhideSummary, true,
     &KeyboardTest::takeRestoreName},
    {"UnhideUnsupportedPage", page::kUnhideGeometry, &KeyboardTest::atUnhideFileRaw, &KeyboardTest::atUnhidePasswordAfterRaw,
     true, &KeyboardTest::takeUnhideGeometry},
};

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Target& t : kTargets) {
        if (t.before) {
            for (Way way : {Way::Mouse, Way::Enter, Way::AltN})
                cases.push_back({t, way});
        }
        if (t.after)
            cases.push_back({t, Way::AltLeft});
        if (t.after && t.altB)
            cases.push_back({t, Way::AltB});
    }
    // Pages that open first: the start page, and the unhide file page after a command line.
    cases.push_back(
        {{"StartPage", page::kWelcome, &KeyboardTest::atStart, nullptr, false, &KeyboardTest::takeChoice}, Way::Start});
    cases.push_back({{"UnhideFilePageFromCommandLine", page::kUnhideFile, &KeyboardTest::atCommandLine, nullptr, false,
                      &KeyboardTest::takeUnhideFile},
                     Way::Start});
    return cases;
}

TEST_P(KeyboardTest, WhatIsTypedLandsInTheFirstFieldAndEnterTakesIt)
{
    const Case& c = GetParam();
    const bool back = c.way == Way::AltLeft || c.way == Way::AltB;
    (this->*(back ? c.target.after : c.target.before))();
    ASSERT_FALSE(HasFatalFailure());
    go(c.way);
    ASSERT_EQ(active(), c.target.page);
    modal().messages.clear(); // the question an unsupported carrier asks on the way
    (this->*c.target.typeAndTake)();
    EXPECT_TRUE(messageIds().empty()) << "first message " << messageIds().front();
}

std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    std::ostringstream name;
    PrintTo(param.param, &name);
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyboardTest, ::testing::ValuesIn(allCases()), caseName);

class KeyboardRouteTest : public KeyboardTest {};

// Measuring a carrier of another format shows a "Please wait" box and disables the sheet
// meanwhile; when the carrier is then refused, the field still has the keyboard.
TEST_F(KeyboardRouteTest, AfterARefusedNextTheFieldKeepsTheKeyboard)
{
    atRawCarrier();
    next();
    ASSERT_EQ(active(), page::kCarrierGeometry);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("headerSizeEdit"));
    modal().messages.clear();
    typeKeys("199000");
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kCarrierGeometry);
    ASSERT_EQ(messageIds().size(), 1u);
    EXPECT_EQ(focusName(), QStringLiteral("headerSizeEdit"));
    key(Qt::Key_A, Qt::ControlModifier);
    typeKeys(std::to_string(kRawHeader));
    key(Qt::Key_Return);
    EXPECT_EQ(active(), page::kHideSummary);
    EXPECT_EQ(state().carrierHeaderSize, kRawHeader);
}

// Enter also moves on from the pages that ask nothing: the summary runs the job, the progress
// page leads to the finish page, and there Enter closes the wizard.
TEST_F(KeyboardRouteTest, AHideRunFromFirstKeyToLast)
{
    startActive();
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kDataFile);
    typeKeys(dataPath);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kNewPassword);
    typeKeys(kPassword);
    key(Qt::Key_Tab);
    typeKeys(kPassword);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kCarrier);
    typeKeys(bitmapPath);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kHideSummary);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kHideProgress);
    EXPECT_TRUE(app().hideOutcome.jobDone);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kHideFinish);
    key(Qt::Key_Return);
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_TRUE(messageIds().empty());
}

TEST_F(KeyboardRouteTest, AnUnhideRunFromTheCommandLineToTheLastKey)
{
    const std::string source = hiddenIn("given.bmp", bmp24(200, 200), kPassword);
    startActive({fromStd(source)});
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kUnhidePassword);
    typeKeys(kPassword);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kRestoreName);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kUnhideSummary);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kUnhideProgress);
    EXPECT_TRUE(app().unhideOutcome.jobDone);
    key(Qt::Key_Return);
    ASSERT_EQ(active(), page::kUnhideFinish);
    key(Qt::Key_Return);
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(readFile(dir.file("report.doc")), data);
    EXPECT_TRUE(messageIds().empty());
}

} // namespace
} // namespace velmoran::test
