/*
 * The carrier page of hiding. Next stores the backup and keep-times choices, checks the carrier
 * file on its own and against the data file, and identifies the carrier. The route then depends on
 * the result. Format 2 checks the carrier for that format and goes straight to the summary. An
 * unsupported carrier asks whether to go on to the next page in order. Any other carrier must fit
 * the data before the summary.
 */
#include "CDialogHide3.h"

#include "CDialogHide1.h"
#include "CDialogHide5.h"
#include "CWizardApp.h"
#include "FileChecks.h"
#include "HideCarrier.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "StrongFormat.h"
#include "ui_CDialogHide3.h"

namespace velmoran {
namespace {

constexpr MessageStyle kUnsupportedQuestion{MessageCaption::Title, MessageIcon::Question};

} // namespace

CDialogHide3::CDialogHide3(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kCarrier, "carrier"), form_(std::make_unique<Ui::CDialogHide3>())
{
    form_->setupUi(body());
    connect(form_->browseButton, &QPushButton::clicked, this, &CDialogHide3::browse);
}

CDialogHide3::~CDialogHide3() = default;

void CDialogHide3::updateData(bool save)
{
    if (save) {
        carrierFile_ = form_->carrierFileEdit->text();
        backup_ = form_->backupCheck->isChecked() ? 1 : 0;
        keepTimes_ = form_->keepTimesCheck->isChecked() ? 1 : 0;
    } else {
        form_->carrierFileEdit->setText(carrierFile_);
        form_->backupCheck->setChecked(backup_ != 0);
        form_->keepTimesCheck->setChecked(keepTimes_ != 0);
    }
}

void CDialogHide3::browse()
{
    // The boxes are saved first so that reloading the form after the dialog does not undo a change
    // made to them.
    updateData(true);
    const QString chosen = CPropertyPage::browse(
        FileDialogKind::Open, msg::kOpenCarrierFileTitle,
        {{fromStd(loadString(msg::kCarrierFilesFilter)), {"*.bmp", "*.dib", "*.png", "*.voc", "*.wav", "*.flac", "*.txt", "*.html"}},
         {fromStd(loadString(msg::kAllFilesFilter)), {"*"}}});
    if (chosen.isEmpty())
        return;
    carrierFile_ = chosen;
    updateData(false);
}

PageMove CDialogHide3::onWizardBack()
{
    // With encryption, Back goes to the previous page in order; otherwise it returns directly to
    // the data-file page.
    return state().doEncrypt ? PageMove::neighbour() : PageMove::to(CDialogHide1::kTemplate);
}

PageMove CDialogHide3::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    // Stored before any check, so a refused Next still records them.
    s.doBackup = backup_;
    s.keepCarrierTimes = keepTimes_;

    const std::string path = toStd(carrierFile_);
    if (const MessageId problem = checkCarrierFile(path); problem != msg::kNone)
        return pageMessage(problem);
    // The path is stored before checkCarrierAgainstData, which takes it from the job state.
    replaceWiping(s.carrierPath, path);
    replaceWiping(s.carrierFileName, fileNameOf(path));
    if (const MessageId problem = checkCarrierAgainstData(s.carrierPath, s.dataPath); problem != msg::kNone)
        return pageMessage(problem);

    // Identification shows its own messages; a picture it converts keeps its times when they are to be kept.
    if (!identifyHideCarrier(s, ui()))
        return PageMove::stay();
    // Format 2 is handled before the unsupported case, so a format 2 job never reaches the
    // unsupported question.
    if (s.frameFormat == 2) {
        bool largeShare = false;
        if (const MessageId problem = checkStrongCarrier(s, ui(), &largeShare); problem != msg::kNone)
            return pageMessage(problem);
        // A large share is only a warning: the message is shown and the move to the summary still
        // happens.
        if (largeShare)
            showMessage(ui(), msg::kStrongFormatLargeShare, kPageMessage);
        return PageMove::to(CDialogHide5::kTemplate);
    }
    if (s.carrierKind == CarrierKind::Unsupported) {
        // Yes leads to the next page in order; No keeps the user here to choose another carrier.
        const bool goOn = ui().askYesNo(msg::kAskHideInUnsupported,
                                        formatMessage(msg::kAskHideInUnsupported, s.carrierPath), kUnsupportedQuestion);
        return goOn ? PageMove::neighbour() : PageMove::stay();
    }
    // Only TooSmall stops the move; any other fit result goes on to the summary.
    if (checkCarrierFit(s, ui()) == CarrierFit::TooSmall)
        return pageMessage(msg::kCarrierTooSmall);
    return PageMove::to(CDialogHide5::kTemplate);
}

void CDialogHide3::clearSecrets()
{
    CPropertyPage::clearSecrets();
    wipeQString(carrierFile_);
}

} // namespace velmoran
