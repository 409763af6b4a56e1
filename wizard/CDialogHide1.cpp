/*
 * The first hide page: the data file, and whether to hide it, encrypt it and wipe it. The three
 * check boxes are kept as 0/1 ints and copied into the shared job state on Next. Next is enabled
 * only while hiding or encrypting is chosen. Next checks the data file, then moves to the next
 * page in order when encrypting, or straight to the carrier page otherwise.
 */
#include "CDialogHide1.h"

#include "CDialogEncrypt3.h"
#include "CDialogHide3.h"
#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "FileChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_CDialogHide1.h"

namespace velmoran {

CDialogHide1::CDialogHide1(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kDataFile, "data-file"), form_(std::make_unique<Ui::CDialogHide1>())
{
    form_->setupUi(body());
    connect(form_->browseButton, &QPushButton::clicked, this, &CDialogHide1::browse);
    connect(form_->hideCheck, &QCheckBox::clicked, this, &CDialogHide1::choiceClicked);
    connect(form_->encryptCheck, &QCheckBox::clicked, this, &CDialogHide1::choiceClicked);
}

CDialogHide1::~CDialogHide1() = default;

void CDialogHide1::updateData(bool save)
{
    if (save) {
        dataFile_ = form_->dataFileEdit->text();
        hide_ = form_->hideCheck->isChecked() ? 1 : 0;
        encrypt_ = form_->encryptCheck->isChecked() ? 1 : 0;
        wipe_ = form_->wipeCheck->isChecked() ? 1 : 0;
    } else {
        form_->dataFileEdit->setText(dataFile_);
        form_->hideCheck->setChecked(hide_ != 0);
        form_->encryptCheck->setChecked(encrypt_ != 0);
        form_->wipeCheck->setChecked(wipe_ != 0);
    }
}

void CDialogHide1::setButtons()
{
    // Back is always offered, and Next only while hide or encrypt is ticked. For example, hide 0
    // and encrypt 0 give Back alone, since there is nothing to do.
    int buttons = CMyPropertySheet::Back;
    if (hide_ || encrypt_)
        buttons |= CMyPropertySheet::Next;
    sheet().setWizardButtons(buttons);
}

bool CDialogHide1::onSetActive()
{
    // A name proposed for an earlier data file must not stay: the name page proposes anew.
    sheet().announceRouteStart(JobSide::Hide);
    setButtons();
    return CPropertyPage::onSetActive();
}

void CDialogHide1::choiceClicked()
{
    // The click is stored first so that setButtons sees the new state of the boxes.
    updateData(true);
    setButtons();
}

void CDialogHide1::browse()
{
    const QString chosen = CPropertyPage::browse(FileDialogKind::Open, msg::kOpenDataFileTitle,
                                                 {{fromStd(loadString(msg::kAllFilesFilter)), {"*"}}});
    // A cancelled dialog leaves the field unchanged. The member follows only on the next
    // updateData(true).
    if (!chosen.isEmpty())
        form_->dataFileEdit->setText(chosen);
}

PageMove CDialogHide1::onWizardNext()
{
    updateData(true);
    // The choices are stored before any check, so a refused Next still records them.
    JobState& s = state();
    s.doHide = hide_;
    s.doEncrypt = encrypt_;
    s.doWipe = wipe_;

    const std::string path = toStd(dataFile_);
    std::int64_t size = 0;
    const MessageId problem = checkDataFile(path, size);
    // An empty name and an unreadable file are refused before any size is stored. For the other
    // problems, the size that checkDataFile filled in is recorded first.
    if (problem == msg::kDataFileNameEmpty || problem == msg::kDataFileUnreadable)
        return pageMessage(problem);
    s.originalSize = size;
    // An empty data file gets a job message box instead of the page message, and the page stays.
    if (problem == msg::kDataFileEmpty) {
        showMessage(ui(), problem, kJobMessage);
        return PageMove::stay();
    }
    if (problem != msg::kNone)
        return pageMessage(problem);

    // The path and name are stored only after every check has passed.
    replaceWiping(s.dataPath, path);
    replaceWiping(s.dataFileName, fileNameOf(path));
    // When encrypting, Next goes to the next page in order. Hiding without encryption skips to the
    // carrier page.
    return s.doEncrypt ? PageMove::neighbour() : PageMove::to(CDialogHide3::kTemplate);
}

void CDialogHide1::clearSecrets()
{
    CPropertyPage::clearSecrets();
    // The typed data file name is wiped along with the base page's secrets.
    wipeQString(dataFile_);
}

} // namespace velmoran
