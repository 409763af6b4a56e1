#include "CDialogUnhide6.h"

#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_CDialogUnhide6.h"

#include <QKeySequence>
#include <QShortcut>
#include <QUrl>

namespace velmoran {

CDialogUnhide6::CDialogUnhide6(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kWelcome, "unhide-finish"), form_(std::make_unique<Ui::CDialogUnhide6>())
{
    form_->setupUi(body());
    form_->exploreButton->setIcon(loadIcon(icon::kExplore));
    form_->viewButton->setIcon(loadIcon(icon::kView));
    // The explore button shows its icon alone; its caption "&Explore" lives on as its mnemonic and name.
    const QString exploreCaption = fromStd(loadString(msg::kExploreButton));
    auto* mnemonic = new QShortcut(QKeySequence::mnemonic(exploreCaption), this);
    connect(mnemonic, &QShortcut::activated, form_->exploreButton, &QPushButton::click);
    form_->exploreButton->setAccessibleName(form_->exploreLabel->text());
    form_->viewButton->setAccessibleName(form_->viewLabel->text());
    setTitleFont(form_->bottomLabel, 16);
    connect(form_->exploreButton, &QPushButton::clicked, this, &CDialogUnhide6::explore);
    connect(form_->viewButton, &QPushButton::clicked, this, &CDialogUnhide6::view);
}

CDialogUnhide6::~CDialogUnhide6() = default;

void CDialogUnhide6::updateData(bool save)
{
    if (save)
        return;
    form_->messageLabel->setText(message_);
    form_->bottomLabel->setText(bottomLine_);
}

bool CDialogUnhide6::onSetActive()
{
    sheet().setFinishText(fromStd(loadString(msg::kCloseButton)));
    sheet().setWizardButtons(CMyPropertySheet::Finish);
    bottomLine_ = fromStd(loadString(msg::kFinishBottomLine));

    // After a failed job only what came before the failure was restored, kept under a name
    // of its own: the page must not call that a success, names that file (if any), and
    // offers no view of it.
    const bool done = app().unhideOutcome.jobDone;
    const std::string& kept = state().incompletePath;
    message_ = done           ? fromStd(loadString(msg::kUnhideFinished))
               : kept.empty() ? fromStd(loadString(msg::kUnhideNothingRestored))
                              : fromStd(formatMessage(msg::kUnhideNotFinished, kept));
    form_->viewButton->setEnabled(done);
    form_->viewLabel->setEnabled(done);
    return CPropertyPage::onSetActive();
}

void CDialogUnhide6::explore()
{
    const QString folder = fromStd(folderOf(state().dataPath));
    if (!app().modal().openUrl(QUrl::fromLocalFile(folder)))
        showMessage(ui(), msg::kExplorerFailed, kJobMessage);
}

void CDialogUnhide6::view()
{
    if (!app().modal().openUrl(QUrl::fromLocalFile(fromStd(state().dataPath))))
        showMessage(ui(), msg::kCannotDisplayFile, kJobMessage);
}

void CDialogUnhide6::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(message_);
    form_->messageLabel->clear();
}

} // namespace velmoran
