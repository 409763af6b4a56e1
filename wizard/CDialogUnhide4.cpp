#include "CDialogUnhide4.h"

#include "CDialogUnhide1.h"
#include "CDialogUnhide2.h"
#include "CWizardApp.h"
#include "InputChecks.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "ui_CDialogUnhide4.h"

#include <QRegularExpressionValidator>

#include <limits>

namespace velmoran {
namespace {

constexpr std::uint8_t kBitsOfChoice[] = {8, 16, 24, 32};

} // namespace

std::int64_t leadingNumber(const QString& text)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        if (value > (kLargest - digit) / 10)
            return kLargest;
        value = value * 10 + digit;
    }
    return value;
}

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

int CDialogUnhide4::onWizardBack()
{
    return CDialogUnhide1::kTemplate;
}

int CDialogUnhide4::onWizardNext()
{
    updateData(true);
    JobState& s = state();
    s.carrierBits = kBitsOfChoice[bitDepth_];
    if (headerSize_.isEmpty())
        return pageMessage(msg::kUnhideHeaderSizeEmpty);
    // carrierSize is the file's length, stored by identification on the file page.
    s.carrierHeaderSize = leadingNumber(headerSize_);
    if (const int problem = checkHeaderSize(s.carrierHeaderSize, s.carrierSize))
        return pageMessage(problem);
    if (const int problem = probePasswordNeed(s)) {
        showMessage(ui(), problem, kJobMessage);
        return -1;
    }
    return CDialogUnhide2::kTemplate;
}

} // namespace velmoran
