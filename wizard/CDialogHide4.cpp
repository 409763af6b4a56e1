/*
 * The page for carriers of an unsupported format. The user picks bits per sample from four radio
 * buttons and types the header size. Next identifies the carrier again, applies the choices to the
 * job state, reads the header size against the carrier's size, and refuses when the carrier is
 * then too small.
 */
#include "CDialogHide4.h"

#include "CWizardApp.h"
#include "HeaderSize.h"
#include "HideCarrier.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "PageArt.h"
#include "StringTable.h"
#include "ui_CDialogHide4.h"

#include <QRegularExpressionValidator>

namespace velmoran {
namespace {

// Indexed by bitDepth_: 0 gives 8 bits and 3 gives 32.
constexpr std::uint8_t kBitsOfChoice[] = {8, 16, 24, 32};

} // namespace

CDialogHide4::CDialogHide4(CWizardApp& app)
    : CPropertyPage(app, kTemplate, bitmap::kUnsupported, "unsupported-carrier"),
      form_(std::make_unique<Ui::CDialogHide4>())
{
    form_->setupUi(body());
    // Digits only, as the field of the dialog template.
    form_->headerSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), form_->headerSizeEdit));
}

CDialogHide4::~CDialogHide4() = default;

void CDialogHide4::updateData(bool save)
{
    QRadioButton* const radios[] = {form_->bits8Radio, form_->bits16Radio, form_->bits24Radio, form_->bits32Radio};
    if (save) {
        // It stays -1 when no radio is ticked, and then the bits set by identification are kept.
        bitDepth_ = -1;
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

PageMove CDialogHide4::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    // Identified again so that values from an earlier pass through this page are gone.
    identifyHideCarrier(s, ui());
    if (bitDepth_ >= 0)
        s.carrierBits = kBitsOfChoice[bitDepth_];

    const HeaderSizeEntry header =
        readHeaderSize(toStd(headerSize_), HeaderSizeReading::WholeNumber, s.carrierSize);
    if (const MessageId problem = headerSizeMessage(header, msg::kHeaderSizeEmpty); problem != msg::kNone)
        return pageMessage(problem);
    // The header size is stored before the fit check, which uses it.
    s.carrierHeaderSize = header.size;

    bool tooSmall = false;
    {
        PleaseWait box(ui(), loadString(msg::kCheckingCarrierSize));
        // The result is kept so that the wait box closes before any message appears.
        tooSmall = checkCarrierFit(s, ui()) == CarrierFit::TooSmall;
    }
    if (tooSmall)
        return pageMessage(msg::kUnsupportedCarrierTooSmall);
    return PageMove::neighbour();
}

} // namespace velmoran
