/*
 * Draws a label's plain text through its own QTextLayout so lines may break inside a word, and
 * reports sizes from that same layout. layOut is the one place lines are set, and both
 * heightForWidth and paintEvent call it, so the height the layout asks for is the height that gets
 * drawn. The size hints cap the width at a count of average characters, which makes a long name
 * wrap instead of widening the page.
 */
#include "WrapAnywhereLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velmoran {
namespace {

// The width a label asks for at most, and the least it can live with, in average characters:
// beyond these a long name wraps instead of widening the page.
constexpr int kHintChars = 60;
constexpr int kLeastChars = 20;

} // namespace

WrapAnywhereLabel::WrapAnywhereLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrapAnywhereLabel::marginSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin()};
}

qreal WrapAnywhereLabel::layOut(QTextLayout& layout, qreal width) const
{
    QString shown = text();
    // Each newline becomes a Unicode line separator, which QTextLayout treats as a forced break
    // inside the one paragraph it lays out.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(option);
    const qreal leading = fontMetrics().leading();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is clamped to one pixel so that a label no wider than its margins still gets a
        // positive line width.
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout.endLayout();
    return y - (y > 0 ? leading : 0);
}

int WrapAnywhereLabel::heightForWidth(int width) const
{
    QTextLayout layout;
    const QSize margins = marginSize();
    // The text height is rounded up to whole pixels, and then the margins are added back on both
    // axes.
    return static_cast<int>(std::ceil(layOut(layout, width - margins.width()))) + margins.height();
}

QSize WrapAnywhereLabel::sizeHint() const
{
    // The natural width, but never more than 60 average characters; the height then follows from
    // that narrower width.
    const int width = std::min(QLabel::sizeHint().width(), fontMetrics().averageCharWidth() * kHintChars);
    return {width, heightForWidth(width)};
}

QSize WrapAnywhereLabel::minimumSizeHint() const
{
    const QSize label = QLabel::minimumSizeHint();
    return {std::min(label.width(), fontMetrics().averageCharWidth() * kLeastChars), label.height()};
}

void WrapAnywhereLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // The frame is drawn over the whole widget, and the text goes inside the contents rect less
    // the margin on every side.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    // Vertical alignment only shifts the text down when it is shorter than the area; taller text
    // starts at the top and is clipped at the bottom.
    if (alignment() & Qt::AlignVCenter)
        top += std::max<qreal>(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += std::max<qreal>(0, area.height() - height);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

} // namespace velmoran
