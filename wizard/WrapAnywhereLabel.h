#pragma once

#include <QLabel>

class QTextLayout;

namespace velmoran {

// A label for texts that quote file names: lines break between words and, where one word is
// wider than the line (a long name without spaces), inside it, so the text never widens the
// page. The text is always shown as plain text, whatever characters a name holds.
class WrapAnywhereLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrapAnywhereLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of `width` pixels; returns the height of the lines.
    qreal layOut(QTextLayout& layout, qreal width) const;
    // Widths and heights of the margins around the text.
    QSize marginSize() const;
};

} // namespace velmoran
