/*
 * The last hide page. The constructor sets the icons and accessible names of the explore, review
 * and mail buttons, and adds a detectability line with a details button under the message. Each
 * activation turns the sheet's only button into Close and sets the message, the enabled buttons
 * and the detectability line. These follow from the job outcome held by the application and from
 * whether a mail program is found. The buttons open the carrier's folder, open the carrier itself,
 * or give it to the mail program as an attachment, with a message box when that fails.
 */
#include "CDialogHide6.h"

#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "DetectabilityDialog.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_CDialogHide6.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace velmoran {

CDialogHide6::CDialogHide6(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kWelcome, "finish"), form_(std::make_unique<Ui::CDialogHide6>())
{
    form_->setupUi(body());
    form_->exploreButton->setIcon(loadIcon(icon::kExplore));
    form_->reviewButton->setIcon(loadIcon(icon::kView));
    form_->mailButton->setIcon(loadIcon(icon::kMail));
    // Each button takes as its accessible name the text of the label beside it.
    form_->exploreButton->setAccessibleName(form_->exploreLabel->text());
    form_->reviewButton->setAccessibleName(form_->reviewLabel->text());
    form_->mailButton->setAccessibleName(form_->mailLabel->text());
    setTitleFont(form_->bottomLabel, 16);
    connect(form_->exploreButton, &QPushButton::clicked, this, &CDialogHide6::explore);
    connect(form_->reviewButton, &QPushButton::clicked, this, &CDialogHide6::review);
    connect(form_->mailButton, &QPushButton::clicked, this, &CDialogHide6::mail);

    // Under the message: how the carrier looks to the standard tests now.
    auto* row = new QHBoxLayout;
    detectLabel_ = new QLabel(body());
    detectLabel_->setObjectName(QStringLiteral("detectLabel"));
    detectLabel_->setWordWrap(true);
    detailsButton_ = new QPushButton(fromStd(loadString(msg::kDetectDetailsButton)), body());
    detailsButton_->setObjectName(QStringLiteral("detailsButton"));
    row->addWidget(detectLabel_, 1);
    row->addWidget(detailsButton_, 0, Qt::AlignTop);
    // Index 1 places the new row right after the first item of the page layout.
    form_->pageLayout->insertLayout(1, row);
    connect(detailsButton_, &QPushButton::clicked, this, &CDialogHide6::showDetails);
}

CDialogHide6::~CDialogHide6() = default;

QString CDialogHide6::mailProgram()
{
    // The result is empty when xdg-email is not found on the PATH; both activation and mail() rely
    // on that empty result.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

void CDialogHide6::updateData(bool save)
{
    // Nothing on this page is read back, so saving does nothing.
    if (save)
        return;
    form_->messageLabel->setText(message_);
    form_->bottomLabel->setText(bottomLine_);
}

bool CDialogHide6::onSetActive()
{
    sheet().setFinishText(fromStd(loadString(msg::kCloseButton)));
    sheet().setWizardButtons(CMyPropertySheet::Finish);
    bottomLine_ = fromStd(loadString(msg::kFinishBottomLine));

    const JobState& s = state();
    // After a failed job the output may be half written: say so, and offer neither
    // a review nor a mail of it.
    const bool done = app().hideOutcome.jobDone;
    message_ = fromStd(loadString(done ? msg::kHideFinished : msg::kHideNotFinished));
    // Review is off for encrypt-only runs, where carrierPath names the encrypted file instead of a
    // carrier.
    const bool reviewable = done && !(s.doEncrypt && !s.doHide);
    form_->reviewButton->setEnabled(reviewable);
    form_->reviewLabel->setEnabled(reviewable);
    const bool mailProgramFound = !mailProgram().isEmpty();
    const bool mailable = done && mailProgramFound;
    form_->mailButton->setEnabled(mailable);
    form_->mailLabel->setEnabled(mailable);
    const HideDetectability& detect = app().hideDetectability;
    // The line shows only after a successful hide whose after-measurement was made. An
    // encrypt-only run or a failed job hides it along with the details button.
    const bool measured = done && s.doHide && detect.after.measured();
    detectLabel_->setText(measured ? fromStd(detectabilityChangeLine(detect.before, detect.after)) : QString());
    detectLabel_->setVisible(measured);
    detailsButton_->setVisible(measured);
    // A greyed-out Mail says why when the reason is a missing program, not the failed job.
    const QString why = mailProgramFound ? QString() : fromStd(loadString(msg::kMailUnavailable));
    form_->mailButton->setToolTip(why);
    form_->mailLabel->setToolTip(why);
    return CPropertyPage::onSetActive();
}

void CDialogHide6::showDetails()
{
    DetectabilityDialog dialog(app().hideDetectability, this);
    app().modal().execDialog(dialog);
}

void CDialogHide6::explore()
{
    // For an encrypt-only run, carrierPath is the encrypted file, so its folder is the one opened.
    const QString folder = fromStd(folderOf(state().carrierPath));
    if (!app().modal().openUrl(QUrl::fromLocalFile(folder)))
        showMessage(ui(), msg::kExplorerFailed, kJobMessage);
}

void CDialogHide6::review()
{
    if (!app().modal().openUrl(QUrl::fromLocalFile(fromStd(state().carrierPath))))
        showMessage(ui(), msg::kCannotDisplayFile, kJobMessage);
}

void CDialogHide6::mail()
{
    const QString program = mailProgram();
    // A missing program gives -1, so it takes the same failure path as a nonzero exit status and
    // shows the mail-failed message.
    const int status =
        program.isEmpty()
            ? -1
            : app().modal().runProgram(program, {QStringLiteral("--attach"), fromStd(state().carrierPath)});
    // Any status other than 0 counts as a failure.
    if (status != 0)
        showMessage(ui(), msg::kMailFailed, kJobMessage);
}

} // namespace velmoran
