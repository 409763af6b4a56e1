#include "HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmoran {

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this))
{
    setWindowTitle(tr("Velmoran Help"));
    browser_->setOpenLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/help")});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    resize(560, 520);
}

void HelpWindow::showTopic(const QString& topic)
{
    topic_ = topic;
    browser_->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(topic)));
    show();
    raise();
    activateWindow();
}

QString HelpWindow::text() const
{
    return browser_->toPlainText();
}

} // namespace velmoran
