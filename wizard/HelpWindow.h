#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace velmoran {

// The help window: our own help pages, one topic per wizard page, shown beside the wizard.
// The Close button, Escape and Ctrl+W close it.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    HelpWindow();
    // Opens topic `topic` (the page's help name) and brings the window to the front. A window
    // not yet on the screen opens beside `wizard`.
    void showTopic(const QString& topic, const QWidget* wizard = nullptr);
    QString topic() const { return topic_; }
    // The text of the page shown, for the tests.
    QString text() const;

private:
    void placeBeside(const QWidget& wizard);

    QTextBrowser* browser_;
    QString topic_;
};

// Where a window of `size` (frame included) goes beside `wizard` within `free`: right of it
// where there is room, else left of it, else as far right as the screen allows; the tops level.
QRect besideRect(const QRect& wizard, const QSize& size, const QRect& free);

} // namespace velmoran
