/*
 * Builds a fresh wizard application for each test over fixed program arguments, installs a
 * scripted modal seam whose plain pointer the fixture keeps, and makes the test's temporary folder
 * the current one. start() then runs start-up and shows the sheet. The input helpers find controls
 * by object name on whichever page is active, so they act only on the page showing at the time.
 * Two free helpers make carrier contents.
 */
#include "WizardHarness.h"

#include "BmpFixtures.h"

#include <QCheckBox>

namespace velmoran::test {
namespace {

// At namespace scope, so they outlive every app built from them; argv ends with a null pointer
// after the program's name.
int argc = 1;
char programName[] = "velmoran";
char* argv[] = {programName, nullptr};

} // namespace

void WizardTest::SetUp()
{
    launch();
}

void WizardTest::relaunch()
{
    // The old app is destroyed before the new one is built, so two never exist at once.
    app_.reset();
    launch();
}

void WizardTest::launch()
{
    app_ = std::make_unique<CWizardApp>(argc, argv);
    auto seam = std::make_unique<ScriptedModal>();
    // The plain pointer is taken before ownership moves into the app; it is valid only while app_
    // lives.
    modal_ = seam.get();
    app_->setModalSeam(std::move(seam));
    app_->setCurrentFolder(dir.path().string());
}

void WizardTest::TearDown()
{
    app_.reset();
}

void WizardTest::start(const QStringList& arguments)
{
    app_->startUp(arguments);
    app_->sheet().show();
}

void WizardTest::type(const char* edit, const std::string& text)
{
    if (auto* e = control<QLineEdit>(edit))
        e->setText(fromStd(text));
}

void WizardTest::setChecked(const char* box, bool on)
{
    // Clicks rather than setting the state, so the page reacts as it would to a user. When the box
    // already matches, nothing happens, and a missing box has already failed the test.
    auto* b = control<QAbstractButton>(box);
    if (b && b->isChecked() != on)
        b->click();
}

void WizardTest::click(const char* button)
{
    if (auto* b = control<QAbstractButton>(button))
        b->click();
}

void WizardTest::toDataFile()
{
    start();
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_EQ(active(), page::kWelcome);
    next();
    ASSERT_EQ(active(), page::kDataFile);
}

void WizardTest::fillDataFile(const std::string& path, bool hide, bool encrypt, bool wipe)
{
    type("dataFileEdit", path);
    setChecked("hideCheck", hide);
    setChecked("encryptCheck", encrypt);
    setChecked("wipeCheck", wipe);
}

void WizardTest::fillPassword(const std::string& password, const std::string& confirmation)
{
    type("passwordEdit", password);
    type("confirmEdit", confirmation);
}

void WizardTest::fillCarrier(const std::string& path, bool keepTimes, bool backup)
{
    type("carrierFileEdit", path);
    setChecked("keepTimesCheck", keepTimes);
    setChecked("backupCheck", backup);
}

void WizardTest::toUnhideFile()
{
    start();
    ASSERT_EQ(active(), page::kWelcome);
    control<QRadioButton>("unhideRadio")->click();
    next();
    ASSERT_EQ(active(), page::kUnhideFile);
}

void WizardTest::fillUnhideFile(const std::string& path, bool wipe)
{
    type("unhideFileEdit", path);
    setChecked("wipeCheck", wipe);
}

std::vector<std::uint8_t> bmp24(int width, int height)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = 24;
    // Each pixel byte is (x*7 + y*3) & 0xFF; for example, x 10 and y 20 give 130.
    spec.pixels = storedPixels(width, height, 24, [](int x, int y) { return (x * 7 + y * 3) & 0xFF; });
    spec.imageSize = static_cast<std::uint32_t>(spec.pixels.size());
    return buildBmp(spec);
}

std::string crlfText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "Line " + std::to_string(i) + " of an ordinary letter.\r\n";
    return text;
}

} // namespace velmoran::test
