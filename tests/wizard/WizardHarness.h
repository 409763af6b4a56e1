#pragma once

#include "CMyPropertySheet.h"
#include "CPropertyPage.h"
#include "CWizardApp.h"
#include "PageIndex.h"
#include "ScriptedModal.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmoran::test {

// A running wizard, headless, with its modal calls scripted, and a temporary folder that
// is the wizard's current folder.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up with the given command line (after the program's name), sheet shown.
    void start(const QStringList& arguments = {});
    // Ends this run of the program and starts a new one in the same folder: a fresh state and
    // script, no page shown until start().
    void relaunch();

    CWizardApp& app() { return *app_; }
    CMyPropertySheet& sheet() { return app_->sheet(); }
    JobState& state() { return app_->state(); }
    ScriptedModal& modal() { return *modal_; }
    int active() const { return app_->sheet().activeIndex(); }
    CPropertyPage* page() { return sheet().activePage(); }

    // A control of the active page, by its object name; the test fails when it is missing.
    template <typename T> T* control(const char* name)
    {
        T* found = page()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control " << name << " on page " << active();
        return found;
    }
    void type(const char* edit, const std::string& text);
    void setChecked(const char* box, bool on);
    void click(const char* button);

    void next() { sheet().pressNext(); }
    void back() { sheet().pressBack(); }
    std::vector<MessageId> messageIds() const { return modal_->ids(); }

    // Walks from the start page to the data-file page and fills it in.
    void toDataFile();
    void fillDataFile(const std::string& path, bool hide, bool encrypt, bool wipe = false);
    void fillPassword(const std::string& password, const std::string& confirmation);
    void fillCarrier(const std::string& path, bool keepTimes = true, bool backup = false);
    // Walks from the start page to the unhide file page and fills it in.
    void toUnhideFile();
    void fillUnhideFile(const std::string& path, bool wipe = false);

    TempDir dir;

private:
    void launch();

    std::unique_ptr<CWizardApp> app_;
    ScriptedModal* modal_ = nullptr;
};

// A 24-bit BMP of the given size whose pixels are a simple gradient.
std::vector<std::uint8_t> bmp24(int width, int height);
// A text carrier: `lines` lines of ordinary text, each ended with CR LF.
std::string crlfText(int lines);

} // namespace velmoran::test
