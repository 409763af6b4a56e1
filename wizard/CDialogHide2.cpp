/*
 * The hide side's password page. It asks for the password twice and adds, at run time, a format 2
 * check box with help text. The box is greyed out and unticked while the password field is empty.
 * The prompt depends on the job: hiding with encryption, or encryption only. Next checks the pair,
 * stores the password and the frame format in the job state, and sends encrypt-only runs to the
 * encrypted-file name page.
 */
#include "CDialogHide2.h"

#include "CDialogEncrypt3.h"
#include "CWizardApp.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "SecureMemory.h"
#include "StringTable.h"
#include "ui_CDialogHide2.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace velmoran {

CDialogHide2::CDialogHide2(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kPassword, "password"), form_(std::make_unique<Ui::CDialogHide2>())
{
    form_->setupUi(body());
    // The form's own prompt is kept as the default; onSetActive replaces it only when encrypting.
    prompt_ = form_->promptLabel->text();

    strongBox_ = new QCheckBox(fromStd(loadString(msg::kStrongFormatLabel)), body());
    strongBox_->setObjectName("strongBox");
    auto* help = new QLabel(fromStd(loadString(msg::kStrongFormatHelp)), body());
    help->setObjectName("strongHelp");
    help->setWordWrap(true);
    auto* layout = qobject_cast<QVBoxLayout*>(body()->layout());
    // The widgets are inserted before the last item, the closing spacer, so the box and then the
    // help sit above it. For example, with three items they go to indexes 2 and 3.
    const int before = layout->count() - 1; // above the closing spacer
    layout->insertWidget(before, strongBox_);
    layout->insertWidget(before + 1, help);
    // Format 2's only secret is the password: without one there is nothing to choose.
    const auto follow = [this](const QString& text) {
        strongBox_->setEnabled(!text.isEmpty());
        if (text.isEmpty())
            strongBox_->setChecked(false);
    };
    connect(form_->passwordEdit, &QLineEdit::textChanged, this, follow);
    // It is called once so that the box starts in the state the current field text calls for.
    follow(form_->passwordEdit->text());
}

CDialogHide2::~CDialogHide2() = default;

void CDialogHide2::updateData(bool save)
{
    if (save) {
        password_ = form_->passwordEdit->text();
        confirmation_ = form_->confirmEdit->text();
        strong_ = strongBox_->isChecked();
    } else {
        form_->promptLabel->setText(prompt_);
        form_->passwordEdit->setText(password_);
        form_->confirmEdit->setText(confirmation_);
        // The box is ticked again only when a password is stored too, the same rule the field
        // enforces while typing.
        strongBox_->setChecked(strong_ && !password_.isEmpty());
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

PageMove CDialogHide2::onWizardNext()
{
    updateData(true);
    std::string password = secretToStd(password_);
    std::string confirmation = secretToStd(confirmation_);
    // The converted copies are handed to StringWiper objects, whose lifetime ends at each return
    // below, including a refused check.
    StringWiper wipePassword(password);
    StringWiper wipeConfirmation(confirmation);
    if (const MessageId problem = checkNewPassword(password, confirmation); problem != msg::kNone)
        return pageMessage(problem);
    replaceWiping(state().password, password);
    // Format 2 is chosen only when it was asked for and a password exists; an empty password
    // always gives format 1.
    state().frameFormat = strong_ && !password.empty() ? 2 : 1;
    if (state().doEncrypt && !state().doHide)
        return PageMove::to(CDialogEncrypt3::kTemplate);
    return PageMove::neighbour();
}

void CDialogHide2::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(password_);
    wipeQString(confirmation_);
}

} // namespace velmoran
