#pragma once

#include "CPropertyPage.h"

#include <memory>

namespace Ui {
class CDialogMain;
}

namespace velmoran {

// The start page: hide and/or encrypt, or unhide and/or decrypt; and the about box.
class CDialogMain : public CPropertyPage {
    Q_OBJECT

public:
    static constexpr int kTemplate = 160;
    static constexpr int kHide = 0;
    static constexpr int kUnhide = 1;

    explicit CDialogMain(CWizardApp& app);
    ~CDialogMain() override;

    int choice() const { return choice_; }
    // Preset before the page is first shown (a file on the command line chooses unhiding).
    void setChoice(int choice) { choice_ = choice; }

    bool onSetActive() override;
    PageMove onWizardNext() override;
    void updateData(bool save) override;

private:
    void showAbout();

    std::unique_ptr<Ui::CDialogMain> form_;
    int choice_ = kHide;
};

} // namespace velmoran
