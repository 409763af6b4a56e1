/*
 * The page where an encrypt-only run names the output file. The name is kept in name_ across
 * visits. It is cleared when the hide route restarts and, when empty, proposed from the data
 * file's name in the current folder. Next forces the ".vef" ending, checks the name against the
 * data file, asks before overwriting an existing file, records the name as the carrier path and
 * measures the compressed size before the summary.
 */
#include "CDialogEncrypt3.h"

#include "CDialogHide2.h"
#include "CDialogHide5.h"
#include "CWizardApp.h"
#include "EncryptedName.h"
#include "FileChecks.h"
#include "FileSystem.h"
#include "HideCarrier.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_CDialogEncrypt3.h"

namespace velmoran {
namespace {

// The question before an existing file is replaced: the application's box with an exclamation icon.
constexpr MessageStyle kOverwriteQuestion{MessageCaption::AppName, MessageIcon::Exclamation};

} // namespace

CDialogEncrypt3::CDialogEncrypt3(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kEncryptedName, "encrypted-file"),
      form_(std::make_unique<Ui::CDialogEncrypt3>())
{
    form_->setupUi(body());
    connect(form_->browseButton, &QPushButton::clicked, this, &CDialogEncrypt3::browse);
}

CDialogEncrypt3::~CDialogEncrypt3() = default;

void CDialogEncrypt3::onRouteStart(JobSide side)
{
    // Only a restart of the hide route clears the name; an unhide route start leaves it.
    if (side == JobSide::Hide)
        wipeQString(name_);
}

void CDialogEncrypt3::updateData(bool save)
{
    if (save)
        name_ = form_->encryptedFileEdit->text();
    else
        form_->encryptedFileEdit->setText(name_);
}

bool CDialogEncrypt3::onSetActive()
{
    // A name is proposed only when the field is empty, so a name the user typed or browsed
    // survives leaving and re-entering the page.
    if (name_.isEmpty())
        name_ = fromStd(app().inCurrentFolder(defaultEncryptedFileName(state().dataFileName)));
    return CPropertyPage::onSetActive();
}

void CDialogEncrypt3::browse()
{
    // The filter shows only *.vef files, and "VEF" is passed to browse as the default suffix.
    const QString chosen =
        CPropertyPage::browse(FileDialogKind::Save, msg::kSelectEncryptedFileTitle,
                              {{fromStd(loadString(msg::kEncryptedFilesFilter)), {"*.vef"}}}, QStringLiteral("VEF"));
    // A cancelled dialog returns an empty string and leaves the current name as it is.
    if (chosen.isEmpty())
        return;
    name_ = chosen;
    updateData(false);
}

PageMove CDialogEncrypt3::onWizardBack()
{
    // Back goes straight to the password page, which is the page that sends encrypt-only runs
    // here.
    return PageMove::to(CDialogHide2::kTemplate);
}

PageMove CDialogEncrypt3::onWizardNext()
{
    updateData(true);
    if (name_.isEmpty())
        return pageMessage(msg::kEncryptedNameEmpty);
    // A name that does not end in ".vef" gets it; the name is otherwise kept exactly as
    // typed, since on this system letter case tells files apart.
    const QString named = fromStd(withVefExtension(toStd(name_)));
    if (named != name_) {
        name_ = named;
        updateData(false);
        // Repainting makes the corrected name visible before any message below can appear.
        repaint();
    }
    const std::string path = toStd(name_);
    if (const MessageId problem = checkEncryptedFileName(path, state().dataPath); problem != msg::kNone)
        return pageMessage(problem);
    // Answering No keeps the page and stores nothing.
    if (fileExists(path) &&
        !ui().askYesNo(msg::kAskOverwriteFile, loadString(msg::kAskOverwriteFile), kOverwriteQuestion))
        return PageMove::stay();

    JobState& s = state();
    // The encrypted file is recorded as the carrier path and name, replacing the earlier values.
    replaceWiping(s.carrierPath, path);
    replaceWiping(s.carrierFileName, fileNameOf(path));
    {
        // The wait box lives only for this block, so it closes as soon as the measurement returns.
        PleaseWait box(ui(), loadString(msg::kCompressingData));
        measureCompressedSize(s, ui());
    }
    return PageMove::to(CDialogHide5::kTemplate);
}

void CDialogEncrypt3::clearSecrets()
{
    // The base page's secrets are cleared first, then the name typed here.
    CPropertyPage::clearSecrets();
    wipeQString(name_);
}

} // namespace velmoran
