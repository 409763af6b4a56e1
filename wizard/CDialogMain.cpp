/*
 * Builds the welcome page, where radio buttons choose between the hide route and the unhide route.
 * choice_ carries that choice between the form and onWizardNext, which opens the first page of the
 * chosen route. The about box opens from a button here.
 */
#include "CDialogMain.h"

#include "AboutBox.h"
#include "CDialogHide1.h"
#include "CDialogUnhide1.h"
#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "PageArt.h"
#include "ui_CDialogMain.h"

namespace velmoran {

CDialogMain::CDialogMain(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kWelcome, "welcome"), form_(std::make_unique<Ui::CDialogMain>())
{
    form_->setupUi(body());
    setTitleFont(form_->titleLabel, 20);
    connect(form_->aboutButton, &QPushButton::clicked, this, &CDialogMain::showAbout);
}

CDialogMain::~CDialogMain() = default;

bool CDialogMain::onSetActive()
{
    // Only Next is offered, because no page comes before this one.
    sheet().setWizardButtons(CMyPropertySheet::Next);
    return CPropertyPage::onSetActive();
}

void CDialogMain::updateData(bool save)
{
    if (save) {
        // -1 means neither radio is checked, and onWizardNext then stays on the page.
        choice_ = form_->hideRadio->isChecked() ? kHide : form_->unhideRadio->isChecked() ? kUnhide : -1;
    } else {
        form_->hideRadio->setChecked(choice_ == kHide);
        form_->unhideRadio->setChecked(choice_ == kUnhide);
    }
}

PageMove CDialogMain::onWizardNext()
{
    updateData(true);
    if (choice_ == kHide)
        return PageMove::to(CDialogHide1::kTemplate);
    if (choice_ == kUnhide)
        return PageMove::to(CDialogUnhide1::kTemplate);
    return PageMove::stay();
}

void CDialogMain::showAbout()
{
    AboutBox box(app());
    // Runs the about box as a modal dialog through the app's modal helper.
    app().modal().execDialog(box);
}

} // namespace velmoran
