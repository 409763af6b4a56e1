#include "CPropertyPage.h"

#include "CMyPropertySheet.h"
#include "CWizardApp.h"
#include "PageArt.h"
#include "SecureMemory.h"
#include "StringTable.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace velmoran {

CPropertyPage::CPropertyPage(CWizardApp& app, int templateId, int pictureId, const char* helpTopic)
    : app_(app), templateId_(templateId), pictureId_(pictureId), helpTopic_(helpTopic), body_(new QWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPageBitmapWidth + kPictureGap, 0, 0, 0);
    layout->addWidget(body_, 1);
    setMinimumHeight(kPageBitmapHeight);
}

bool CPropertyPage::onSetActive()
{
    updateData(false);
    return true;
}

bool CPropertyPage::onKillActive()
{
    updateData(true);
    return true;
}

void CPropertyPage::updateData(bool) {}

namespace {

bool takesInput(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// Tab moves into a group of choices at its chosen button, and so does the page's first focus.
QWidget* chosenOfGroup(QWidget* w)
{
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio || radio->isChecked() || !radio->autoExclusive() || !radio->parentWidget())
        return w;
    for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (other->isChecked() && other->autoExclusive() && other->isEnabled())
            return other;
    }
    return w;
}

} // namespace

QWidget* CPropertyPage::firstInput() const
{
    // The page may not be on screen yet: visibility and focus are judged within the page.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) &&
            takesInput(w))
            return chosenOfGroup(w);
    }
    return nullptr;
}

void CPropertyPage::clearSecrets()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        wipeLineEdit(edit);
}

CMyPropertySheet& CPropertyPage::sheet() const
{
    return app_.sheet();
}

JobState& CPropertyPage::state() const
{
    return app_.state();
}

Services& CPropertyPage::ui() const
{
    return app_.ui();
}

PageMove CPropertyPage::pageMessage(MessageId id)
{
    ui().showMessage(id, loadString(id), kPageMessage);
    return PageMove::stay();
}

QString CPropertyPage::browse(FileDialogKind kind, MessageId titleId, const QVector<FileFilter>& filters,
                              const QString& defaultSuffix)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = fromStd(loadString(titleId));
    request.filters = filters;
    request.folder = fromStd(app_.currentFolder());
    request.defaultSuffix = defaultSuffix;
    const QString chosen = app_.modal().fileDialog(this, request);
    if (!chosen.isEmpty())
        app_.setCurrentFolder(toStd(QFileInfo(chosen).absolutePath()));
    return chosen;
}

void CPropertyPage::setTitleFont(QWidget* label, int pixelHeight)
{
    QFont font = label->font();
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    label->setFont(font);
}

void CPropertyPage::paintEvent(QPaintEvent*)
{
    drawPageBitmap(pictureId_, this, 0, 0);
}

std::string toStd(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString fromStd(const std::string& text)
{
    return QFile::decodeName(QByteArray::fromStdString(text));
}

std::string secretToStd(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    secureZero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return out;
}

void replaceWiping(std::string& target, const std::string& value)
{
    wipeString(target);
    target = value;
}

void wipeQString(QString& text)
{
    if (text.isEmpty())
        return;
    // A buffer still shared with another string is copied by data() first; that other
    // holder wipes its own (the line edits and the page fields are both wiped at the end).
    secureZero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

void wipeLineEdit(QLineEdit* edit)
{
    // Once the edit has let go of its text, `held` is the only owner of that buffer and
    // is overwritten in place rather than copied.
    QString held = edit->text();
    edit->setText(QString(held.size(), QChar(0)));
    edit->clear();
    wipeQString(held);
}

} // namespace velmoran
