#include "CDialogHide2.h"

#include "CDialogEncrypt3.h"
#include "CWizardApp.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "SecureMemory.h"
#include "StringTable.h"
#include "ui_CDialogHide2.h"

namespace velmoran {

CDialogHide2::CDialogHide2(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kPassword, "password"), form_(std::make_unique<Ui::CDialogHide2>())
{
    form_->setupUi(body());
    prompt_ = form_->promptLabel->text();
}

CDialogHide2::~CDialogHide2() = default;

void CDialogHide2::updateData(bool save)
{
    if (save) {
        password_ = form_->passwordEdit->text();
        confirmation_ = form_->confirmEdit->text();
    } else {
        form_->promptLabel->setText(prompt_);
        form_->passwordEdit->setText(password_);
        form_->confirmEdit->setText(confirmation_);
    }
}

bool CDialogHide2::onSetActive()
{
    const JobState& s = state();
    if (s.doEncrypt && s.doHide)
        prompt_ = fromStd(loadString(msg::kPromptPasswordToHide));
    else if (s.doEncrypt)
        prompt_ = fromStd(loadString(msg::kPromptPasswordToEncrypt));
    return CPropertyPage::onSetActive();
}

int CDialogHide2::onWizardNext()
{
    updateData(true);
    std::string password = secretToStd(password_);
    std::string confirmation = secretToStd(confirmation_);
    StringWiper wipePassword(password);
    StringWiper wipeConfirmation(confirmation);
    if (const int problem = checkNewPassword(password, confirmation))
        return pageMessage(problem);
    replaceWiping(state().password, password);
    if (state().doEncrypt && !state().doHide)
        return CDialogEncrypt3::kTemplate;
    return 0;
}

void CDialogHide2::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(password_);
    wipeQString(confirmation_);
}

} // namespace velmoran
