#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace velmoran {

// The help window: our own help pages, one topic per wizard page, shown beside the wizard.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    HelpWindow();
    // Opens topic `topic` (the page's help name) and brings the window to the front.
    void showTopic(const QString& topic);
    QString topic() const { return topic_; }
    // The text of the page shown, for the tests.
    QString text() const;

private:
    QTextBrowser* browser_;
    QString topic_;
};

} // namespace velmoran
