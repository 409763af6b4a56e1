/*
 * Builds the page for unhiding from an unsupported file format. The user chooses the carrier's
 * bits per sample with four radio buttons and types its header size. onWizardNext turns both into
 * job state and reads the header size against the file's length. It then probes whether a password
 * is needed before going on to the password page.
 */
#include "CDialogUnhide4.h"

#include "CDialogUnhide1.h"
#include "CDialogUnhide2.h"
#include "CWizardApp.h"
#include "HeaderSize.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "ui_CDialogUnhide4.h"

#include <QRegularExpressionValidator>

namespace velmoran {
namespace {

// Maps the radio index to bits per sample. For example, index 2, the third radio, gives 24.
constexpr std::uint8_t kBitsOfChoice[] = {8, 16, 24, 32};

} // namespace

CDialogUnhide4::CDialogUnhide4(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kUnsupported, "unhide-unsupported"),
      form_(std::make_unique<Ui::CDialogUnhide4>())
{
    form_->setupUi(body());
    // Digits only, as the field of the dialog template; a pasted or dropped text may still hold others.
    form_->headerSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), form_->headerSizeEdit));
}

CDialogUnhide4::~CDialogUnhide4() = default;

void CDialogUnhide4::updateData(bool save)
{
    QRadioButton* const radios[] = {form_->bits8Radio, form_->bits16Radio, form_->bits24Radio, form_->bits32Radio};
    if (save) {
        // If no radio is checked, bitDepth_ keeps its earlier value.
        for (int i = 0; i < 4; ++i) {
            if (radios[i]->isChecked())
                bitDepth_ = i;
        }
        headerSize_ = form_->headerSizeEdit->text();
    } else {
        for (int i = 0; i < 4; ++i)
            radios[i]->setChecked(bitDepth_ == i);
        form_->headerSizeEdit->setText(headerSize_);
    }
}

PageMove CDialogUnhide4::onWizardBack()
{
    return PageMove::to(CDialogUnhide1::kTemplate);
}

PageMove CDialogUnhide4::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    s.carrierBits = kBitsOfChoice[bitDepth_];
    // carrierSize is the file's length, stored by identification on the file page.
    const HeaderSizeEntry header =
        readHeaderSize(toStd(headerSize_), HeaderSizeReading::LeadingDigits, s.carrierSize);
    // An empty field reports kUnhideHeaderSizeEmpty, and any other problem comes from the reading
    // result.
    if (const MessageId problem = headerSizeMessage(header, msg::kUnhideHeaderSizeEmpty); problem != msg::kNone)
        return pageMessage(problem);
    s.carrierHeaderSize = header.size;
    // Failures here are shown as a job message, and Next stays on the page.
    if (const MessageId problem = probePasswordNeed(s); problem != msg::kNone) {
        showMessage(ui(), problem, kJobMessage);
        return PageMove::stay();
    }
    // Goes straight to the password page, whatever the page order would give.
    return PageMove::to(CDialogUnhide2::kTemplate);
}

} // namespace velmoran
