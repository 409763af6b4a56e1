/*
 * A modeless notice holding one centred label. show sets the text, shows the box and raises it,
 * and a later call changes the text of a box that is already open.
 */
#include "PleaseWaitBox.h"

#include "MessageIds.h"
#include "StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmoran {

PleaseWaitBox::PleaseWaitBox(QWidget* owner) : QDialog(owner), label_(new QLabel(this))
{
    setWindowTitle(QString::fromStdString(loadString(msg::kPleaseWaitCaption)));
    setModal(false);
    // A notice only: the keyboard stays with the wizard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(250);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
}

void PleaseWaitBox::show(const QString& text)
{
    label_->setText(text);
    QDialog::show();
    // Raising puts the box back on top when show is called again while it is already open.
    raise();
}

QString PleaseWaitBox::text() const
{
    return label_->text();
}

} // namespace velmoran
