#include "PageArt.h"

#include <QFile>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace velmoran {

QImage loadPageBitmap(int bitmapId)
{
    // The BMP reader keeps an 8-bit picture's colour table as the image's own.
    return QImage(QStringLiteral(":/art/bitmap%1.bmp").arg(bitmapId), "BMP");
}

void drawPageBitmap(int bitmapId, QWidget* window, int x, int y)
{
    const QImage picture = loadPageBitmap(bitmapId);
    if (picture.isNull())
        return;
    QPainter painter(window);
    // Each picture pixel covers a whole number of device pixels: no smoothing, no
    // fractional blur. At a fractional ratio the nearest whole factor is used.
    const qreal ratio = window->devicePixelRatioF();
    const qreal whole = std::max<qreal>(1.0, std::round(ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSizeF logical(picture.width() * whole / ratio, picture.height() * whole / ratio);
    painter.drawImage(QRectF(QPointF(x, y), logical), picture);
}

QIcon loadIcon(int iconId)
{
    QIcon result;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/art/icon%1-%2.png").arg(iconId).arg(size);
        if (QFile::exists(path))
            result.addFile(path, QSize(size, size));
    }
    return result;
}

namespace {

constexpr int kArrowSize = 32;

void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

} // namespace

void prepareStepArrows(std::initializer_list<QLabel*> arrows, QLabel* finished)
{
    const QPixmap arrow = loadIcon(icon::kArrow).pixmap(kArrowSize, kArrowSize);
    for (QLabel* a : arrows) {
        a->setPixmap(arrow);
        keepPlaceWhenHidden(a);
        a->hide();
    }
    keepPlaceWhenHidden(finished);
}

} // namespace velmoran
