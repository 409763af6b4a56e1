/*
 * Builds the password page of the unhide route. onSetActive reads state().doEncrypt to pick the
 * prompt and to enable or disable the password field. onWizardNext stores the typed password in
 * the job state, checks it, and opens the hidden file with it. Only after both succeed does the
 * wizard go on. onRouteStart clears the password when a new unhide route starts.
 */
#include "CDialogUnhide2.h"

#include "CDialogUnhide1.h"
#include "CDialogUnhide4.h"
#include "CWizardApp.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "SecureMemory.h"
#include "StrongFormat.h"
#include "StringTable.h"
#include "ui_CDialogUnhide2.h"

namespace velmoran {

CDialogUnhide2::CDialogUnhide2(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kPassword, "unhide-password"), form_(std::make_unique<Ui::CDialogUnhide2>())
{
    form_->setupUi(body());
}

CDialogUnhide2::~CDialogUnhide2() = default;

void CDialogUnhide2::onRouteStart(JobSide side)
{
    // A hide route leaves the unhide password alone.
    if (side != JobSide::Unhide)
        return;
    wipeQString(password_);
    wipeLineEdit(form_->passwordEdit);
}

void CDialogUnhide2::updateData(bool save)
{
    if (save) {
        password_ = form_->passwordEdit->text();
    } else {
        form_->promptLabel->setText(prompt_);
        form_->passwordEdit->setText(password_);
    }
}

bool CDialogUnhide2::onSetActive()
{
    const bool needed = state().doEncrypt;
    // prompt_ reaches the label only through updateData(false).
    prompt_ = fromStd(loadString(needed ? msg::kPromptUnhidePassword : msg::kPromptNotEncrypted));
    form_->passwordEdit->setEnabled(needed);
    return CPropertyPage::onSetActive();
}

PageMove CDialogUnhide2::onWizardBack()
{
    // Back returns to the page that led here, because an unsupported carrier arrives by way of the
    // header-size page.
    return state().carrierKind == CarrierKind::Unsupported ? PageMove::to(CDialogUnhide4::kTemplate) : PageMove::to(CDialogUnhide1::kTemplate);
}

PageMove CDialogUnhide2::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    // The password is copied into a std::string that a StringWiper watches for the rest of the
    // call.
    std::string password = secretToStd(password_);
    StringWiper wipePassword(password);
    replaceWiping(s.password, password);
    // Both checks return through pageMessage on failure, so the page stays with the problem shown.
    if (const MessageId problem = checkUnhidePassword(s, password); problem != msg::kNone)
        return pageMessage(problem);

    // Keys the cipher anew on every try, so a right password after a wrong one works.
    if (const MessageId problem = openHiddenFile(s, password); problem != msg::kNone)
        return pageMessage(problem);
    return PageMove::neighbour();
}

void CDialogUnhide2::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(password_);
}

} // namespace velmoran
