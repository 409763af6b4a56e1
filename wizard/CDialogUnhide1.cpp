/*
 * Builds the first page of the unhide route. The file to read comes from the command line, the
 * text field or a browse dialog, and the page also holds the wipe choice. onWizardNext starts a
 * fresh unhide route and stores the path in the job state. It then checks the file and lets
 * identifySource choose the next page by the kind of file. identifySource can jump past the normal
 * order to the unsupported-format page when the user agrees.
 */
#include "CDialogUnhide1.h"

#include "CDialogMain.h"
#include "CDialogUnhide2.h"
#include "CDialogUnhide3.h"
#include "CDialogUnhide4.h"
#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "FileChecks.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "UnhideSource.h"
#include "ui_CDialogUnhide1.h"

namespace velmoran {
namespace {

// The question box uses the title caption and a question icon.
constexpr MessageStyle kUnsupportedQuestion{MessageCaption::Title, MessageIcon::Question};

} // namespace

CDialogUnhide1::CDialogUnhide1(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kUnhideFile, "unhide-file"), form_(std::make_unique<Ui::CDialogUnhide1>())
{
    form_->setupUi(body());
    // A file given on the command line is in the state before the pages are built.
    file_ = fromStd(app.state().carrierPath);
    connect(form_->browseButton, &QPushButton::clicked, this, &CDialogUnhide1::browse);
}

CDialogUnhide1::~CDialogUnhide1() = default;

void CDialogUnhide1::updateData(bool save)
{
    if (save) {
        file_ = form_->unhideFileEdit->text();
        wipe_ = form_->wipeCheck->isChecked() ? 1 : 0;
    } else {
        form_->unhideFileEdit->setText(file_);
        form_->wipeCheck->setChecked(wipe_ != 0);
    }
}

bool CDialogUnhide1::onSetActive()
{
    sheet().setWizardButtons(CMyPropertySheet::Back | CMyPropertySheet::Next);
    return CPropertyPage::onSetActive();
}

PageMove CDialogUnhide1::onWizardBack()
{
    return PageMove::to(CDialogMain::kTemplate);
}

void CDialogUnhide1::browse()
{
    // Saves the typed text and wipe choice first, because the later updateData(false) rewrites the
    // whole form from the fields.
    updateData(true);
    const QString chosen = CPropertyPage::browse(FileDialogKind::Open, msg::kOpenUnhideFileTitle,
                                                 {{fromStd(loadString(msg::kUnhideFilesFilter)),
                                                   {"*.bmp", "*.dib", "*.png", "*.voc", "*.wav", "*.flac", "*.txt", "*.html", "*.vef"}},
                                                  {fromStd(loadString(msg::kAllFilesFilterUnhide)), {"*"}}});
    // An empty result means the dialog was cancelled, and the typed name is kept.
    if (chosen.isEmpty())
        return;
    file_ = chosen;
    updateData(false);
}

PageMove CDialogUnhide1::onWizardNext()
{
    // Neither a restore name nor a password may carry over from an earlier file.
    sheet().announceRouteStart(JobSide::Unhide);

    JobState& s = state();
    // These are starting values for identification, which may change them.
    s.doEncrypt = true;
    s.isEncryptedFile = false;
    updateData(true);
    s.doWipe = wipe_;
    const std::string path = toStd(file_);
    // The path is stored even when the checks below refuse it.
    replaceWiping(s.carrierPath, path);

    if (const MessageId problem = checkUnhideSource(path); problem != msg::kNone) {
        // An empty name is handled through pageMessage. Any other problem is shown as a job
        // message and the page stays.
        if (problem == msg::kUnhideFileNameEmpty)
            return pageMessage(problem);
        showMessage(ui(), problem, kJobMessage);
        return PageMove::stay();
    }
    // The path keeps the letter case it was typed in: on this system the case tells files apart.
    replaceWiping(s.carrierFileName, fileNameOf(path));
    return identifySource();
}

PageMove CDialogUnhide1::identifySource()
{
    JobState& s = state();
    switch (identifyUnhideSource(s, ui())) {
    // Refused means identification has already told the user why, so the page only stays.
    case UnhideSource::Refused:
        return PageMove::stay();
    case UnhideSource::EncryptedFile:
    case UnhideSource::Carrier:
        return PageMove::neighbour();
    case UnhideSource::UnsupportedCarrier:
        break;
    }
    // For example, answering Yes for an unsupported carrier skips the normal order and goes to the
    // page that asks for bits per sample and header size.
    const bool goOn =
        ui().askYesNo(msg::kAskUnhideFromUnsupported, formatMessage(msg::kAskUnhideFromUnsupported, s.carrierPath),
                      kUnsupportedQuestion);
    return goOn ? PageMove::to(CDialogUnhide4::kTemplate) : PageMove::stay();
}

void CDialogUnhide1::clearSecrets()
{
    CPropertyPage::clearSecrets();
    // The chosen path is wiped along with the base class's secrets.
    wipeQString(file_);
}

} // namespace velmoran
