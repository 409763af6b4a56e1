#include "CDialogUnhide3.h"

#include "CDialogUnhide5.h"
#include "CWizardApp.h"
#include "FileChecks.h"
#include "FileSystem.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_CDialogUnhide3.h"

namespace velmoran {
namespace {

// The question before an existing file is replaced: the application's box with an exclamation icon.
constexpr MessageStyle kOverwriteQuestion{MessageCaption::AppName, MessageIcon::Exclamation};

} // namespace

CDialogUnhide3::CDialogUnhide3(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kRestoreName, "restore-name"), form_(std::make_unique<Ui::CDialogUnhide3>())
{
    form_->setupUi(body());
    connect(form_->browseButton, &QPushButton::clicked, this, &CDialogUnhide3::browse);
}

CDialogUnhide3::~CDialogUnhide3() = default;

void CDialogUnhide3::onRouteStart(JobSide side)
{
    if (side == JobSide::Unhide)
        wipeQString(name_);
}

void CDialogUnhide3::updateData(bool save)
{
    if (save)
        name_ = form_->restoreFileEdit->text();
    else
        form_->restoreFileEdit->setText(name_);
}

bool CDialogUnhide3::onSetActive()
{
    // Here dataPath still holds the name recorded in the hidden data, which the engine has
    // already made a bare, harmless file name.
    if (name_.isEmpty())
        name_ = fromStd(app().inCurrentFolder(state().dataPath));
    return CPropertyPage::onSetActive();
}

void CDialogUnhide3::browse()
{
    const QString chosen = CPropertyPage::browse(FileDialogKind::Save, msg::kSelectRestoreFileTitle,
                                                 {{fromStd(loadString(msg::kAllFilesFilter)), {"*"}}});
    if (chosen.isEmpty())
        return;
    name_ = chosen;
    updateData(false);
}

PageMove CDialogUnhide3::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    // Stored before any check, so a refused Next still records it.
    const std::string path = toStd(name_);
    replaceWiping(s.dataPath, path);

    if (path.empty())
        return pageMessage(msg::kRestoreNameEmpty);
    if (fileExists(path) &&
        !ui().askYesNo(msg::kAskOverwriteFile, loadString(msg::kAskOverwriteFile), kOverwriteQuestion))
        return PageMove::stay();
    // A new file is created and removed at once to learn that it can be; an existing one is left alone.
    if (checkRestoreName(path) != msg::kNone) {
        showMessage(ui(), msg::kRestoreFileCreateFailed, kJobMessage);
        return PageMove::stay();
    }
    if (const MessageId problem = checkRestoreAgainstSource(s); problem != msg::kNone)
        return pageMessage(problem);

    replaceWiping(s.dataFileName, fileNameOf(path));
    return PageMove::to(CDialogUnhide5::kTemplate);
}

void CDialogUnhide3::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(name_);
}

} // namespace velmoran
