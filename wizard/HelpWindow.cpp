/*
 * Shows help pages from the :/help resources in a text browser. The window places itself beside
 * the wizard only when showTopic opens it while hidden. placeBeside fits the size to the screen's
 * free area, and besideRect picks the spot.
 */
#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velmoran {

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this))
{
    setWindowTitle(tr("Velmoran Help"));
    browser_->setOpenLinks(true);
    // Relative names inside a page resolve against the same resource folder.
    browser_->setSearchPaths({QStringLiteral(":/help")});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Escape closes a dialog already; Ctrl+W closes windows of documents in most programs.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(560, 520);
}

QRect besideRect(const QRect& wizard, const QSize& size, const QRect& free)
{
    constexpr int kGap = 8;
    // This right-aligned spot is used when neither side fits. Example: the free area is 0..1919,
    // the window is 600 wide and the wizard spans 900..1500. On the right, 1500+8+600 = 2108 is
    // more than 1920. On the left, 900-8-600 = 292 is at least 0, so x becomes 292.
    int x = free.right() + 1 - size.width();
    if (wizard.right() + kGap + size.width() <= free.right() + 1)
        x = wizard.right() + 1 + kGap;
    else if (wizard.left() - kGap - size.width() >= free.left())
        x = wizard.left() - kGap - size.width();
    // The top follows the wizard's top and is pulled up so the bottom stays on screen. A window
    // taller than the free area gets free.top().
    const int y = std::clamp(wizard.top(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height()));
    // max keeps the left edge on screen when the window is wider than the free area.
    return {QPoint(std::max(x, free.left()), y), size};
}

void HelpWindow::placeBeside(const QWidget& wizard)
{
    const QScreen* screen = wizard.screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The frame's size is known once the window has been shown; until then it is estimated from the wizard's.
    const QSize frame = wizard.frameGeometry().size() - wizard.size();
    // The client size is capped so that, with the frame added back, the window fits the free area.
    const QSize wanted(std::min(width(), free.width() - frame.width()),
                       std::min(height(), free.height() - frame.height()));
    resize(wanted);
    move(besideRect(wizard.frameGeometry(), wanted + frame, free).topLeft());
}

void HelpWindow::showTopic(const QString& topic, const QWidget* wizard)
{
    topic_ = topic;
    browser_->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(topic)));
    if (!isVisible() && wizard)
        placeBeside(*wizard);
    show();
    raise();
    activateWindow();
}

QString HelpWindow::text() const
{
    return browser_->toPlainText();
}

} // namespace velmoran
