#pragma once

#include <QDialog>

class QLabel;

namespace velmoran {

// A small modeless box with one centred line, shown over the wizard during a long step.
class PleaseWaitBox : public QDialog {
    Q_OBJECT

public:
    explicit PleaseWaitBox(QWidget* owner);
    void show(const QString& text);
    QString text() const;

private:
    QLabel* label_;
};

} // namespace velmoran
