/*
 * Builds the dialog that shows how a hide changed the carrier's statistical measures. It shows a
 * word-wrapped verdict line and, when both picture lists reach the channel that mostChangedChannel
 * picks, that channel's before and after pictures with a help text. Below these come a grid with
 * one row per channel of before and after values, and a Close button that rejects the dialog. The
 * helpers in the unnamed namespace build the picture labels and the formatted table cells.
 */
#include "DetectabilityDialog.h"

#include "CPropertyPage.h"
#include "MessageIds.h"
#include "Messages.h"
#include "StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace velmoran {
namespace {

// The pictures are shown at this size at least, enlarged without smoothing so that each
// dot stays a sharp square.
constexpr int kShownSide = 256;

QLabel* pictureLabel(const LsbPicture& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // An empty picture yields a label with no pixmap.
    if (picture.empty())
        return label;
    // The image reads the picture's gray bytes, one byte per dot, with rows width bytes apart.
    const QImage image(picture.pixels.data(), picture.width, picture.height, picture.width, QImage::Format_Grayscale8);
    // The scale is an integer, so every dot gets the same size. A 100×60 picture uses 256/100 = 2
    // and is shown at 200×120. A 300×200 picture gives 0, which is raised to 1, so it is shown
    // unscaled.
    const int scale = std::max(1, kShownSide / std::max(picture.width, picture.height));
    label->setPixmap(QPixmap::fromImage(
        image.scaled(picture.width * scale, picture.height * scale, Qt::KeepAspectRatio, Qt::FastTransformation)));
    return label;
}

QString number(double value, bool usable = true)
{
    // Values are shown with two decimals, for example 0.1234 gives "0.12". A dash is shown instead
    // when the value is marked unusable, is NaN or infinite, or is below -10.
    return usable && std::isfinite(value) && value >= -10.0 ? QString::number(value, 'f', 2) : QStringLiteral("-");
}

QString pValue(double value)
{
    // Negative values show as a dash, and so does NaN, since the comparison is false for it.
    return value >= 0.0 ? QString::number(value, 'f', 2) : QStringLiteral("-");
}

// One row per channel: the measures before and after, under the table's column heads.
QGridLayout* numbersGrid(const HideDetectability& d)
{
    auto* grid = new QGridLayout;
    // The column heads come from one tab-separated string, so its tab count sets the number of
    // head columns.
    const QStringList heads = fromStd(loadString(msg::kDetectTableHeader)).split(QLatin1Char('\t'));
    for (int column = 0; column < heads.size(); ++column)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(heads[column].toHtmlEscaped())), 0, column);
    // Only channels present in both reports get a row.
    const std::size_t rows = std::min(d.before.channels.size(), d.after.channels.size());
    for (std::size_t c = 0; c < rows; ++c) {
        const ChannelReport& b = d.before.channels[c];
        const ChannelReport& a = d.after.channels[c];
        // The columns are the channel name, then before and after values for each of the three
        // measures.
        const QString cells[] = {
            fromStd(a.name),          number(b.spa),        number(a.spa),       number(b.rs, b.rsUsable),
            number(a.rs, a.rsUsable), pValue(b.chiSquareP), pValue(a.chiSquareP)};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column)
            grid->addWidget(new QLabel(cells[column]), static_cast<int>(c) + 1, column);
    }
    return grid;
}

} // namespace

DetectabilityDialog::DetectabilityDialog(const HideDetectability& d, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(fromStd(loadString(msg::kDetectDialogTitle)));
    setObjectName(QStringLiteral("detectabilityDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* verdict = new QLabel(fromStd(detectabilityChangeLine(d.before, d.after)), this);
    verdict->setObjectName(QStringLiteral("verdictLabel"));
    verdict->setWordWrap(true);
    layout->addWidget(verdict);

    const int channel = mostChangedChannel(d.before, d.after);
    const auto index = static_cast<std::size_t>(channel);
    // A negative channel becomes a huge index after the cast, so it fails this check as well and
    // no pictures are shown.
    if (index < d.picturesBefore.size() && index < d.picturesAfter.size()) {
        auto* pictures = new QGridLayout;
        const QString name = fromStd(d.after.channels[index].name);
        pictures->addWidget(new QLabel(fromStd(formatMessage(msg::kDetectPictureBefore, name.toStdString())), this), 0,
                            0);
        pictures->addWidget(new QLabel(fromStd(formatMessage(msg::kDetectPictureAfter, name.toStdString())), this), 0,
                            1);
        QLabel* before = pictureLabel(d.picturesBefore[index], this);
        QLabel* after = pictureLabel(d.picturesAfter[index], this);
        before->setObjectName(QStringLiteral("pictureBefore"));
        after->setObjectName(QStringLiteral("pictureAfter"));
        pictures->addWidget(before, 1, 0);
        pictures->addWidget(after, 1, 1);
        layout->addLayout(pictures);
        auto* help = new QLabel(fromStd(loadString(msg::kDetectPictureHelp)), this);
        help->setWordWrap(true);
        layout->addWidget(help);
    }
    layout->addLayout(numbersGrid(d));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close emits rejected, so the dialog ends with the rejected result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace velmoran
