/*
 * Builds the about dialog. It loads the caption, the picture and the version and build lines from
 * the string and picture tables, gives the version label a fixed bold caption font, and connects
 * OK to accept and the online button to opening the documentation. The documentation is looked for
 * beside the installed program first, then in the build's source tree. A failure to open it is
 * reported in the application's message box.
 */
#include "AboutBox.h"

#include "CPropertyPage.h"
#include "CWizardApp.h"
#include "MessageIds.h"
#include "Messages.h"
#include "PageArt.h"
#include "Paths.h"
#include "StringTable.h"
#include "ui_AboutBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

namespace velmoran {
namespace {

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 5;
constexpr int kCaptionFontHeight = 12;

} // namespace

// __DATE__ is fixed when this file is compiled, so the line changes only when the file is rebuilt.
QString buildDate()
{
    // The compiler pads a one-digit day with a space ("Jul  9 1998"); the line shows one.
    return QString::fromLatin1(__DATE__).simplified();
}

QString buildTime()
{
    return QString::fromLatin1(__TIME__);
}

AboutBox::AboutBox(CWizardApp& app) : app_(app), form_(std::make_unique<Ui::AboutBox>())
{
    form_->setupUi(this);
    setWindowTitle(fromStd(loadString(msg::kAboutCaption)));
    form_->pictureLabel->setPixmap(QPixmap::fromImage(loadPageBitmap(bitmap::kAbout)));
    versionText_ = QString::fromStdString(formatMessage(msg::kAboutVersion, kMajorVersion, kMinorVersion, ""));
    buildText_ =
        QString::fromStdString(formatMessage(msg::kAboutBuiltOn, buildDate().toStdString(), buildTime().toStdString()));
    // The build line begins with ", built on": it goes on from the version line, in one label.
    form_->versionLabel->setText(versionText_ + buildText_);
    QFont caption = form_->versionLabel->font();
    // The families are tried in order, so a system without the first falls back to the next; the
    // style hint covers the case where none of them is found.
    caption.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    caption.setStyleHint(QFont::SansSerif);
    // A pixel size rather than a point size keeps the caption at 12 pixels whatever the screen's
    // resolution.
    caption.setPixelSize(kCaptionFontHeight);
    caption.setBold(true);
    form_->versionLabel->setFont(caption);
    form_->okButton->setDefault(true);
    connect(form_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(form_->onlineButton, &QPushButton::clicked, this, &AboutBox::openOnline);
}

AboutBox::~AboutBox() = default;

QUrl AboutBox::documentationUrl()
{
    const QString address = fromStd(loadString(msg::kDocumentationAddress));
    // The address from the string table is taken relative to the folder above the executable's;
    // for example, a program in prefix/bin looks under prefix/.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + address;
    if (QFileInfo::exists(installed))
        return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath());
    // Otherwise only the file name of the address is kept and looked for in the docs folder fixed
    // at build time. This URL is returned even when no file is there.
    return QUrl::fromLocalFile(QStringLiteral(VELMORAN_SOURCE_DOCS "/") + fromStd(fileNameOf(toStd(address))));
}

void AboutBox::openOnline()
{
    // When openUrl fails, the cannot-display message is shown, so a failure is not silent.
    if (!app_.modal().openUrl(documentationUrl()))
        showMessage(app_.ui(), msg::kCannotDisplayFile, kJobMessage);
}

} // namespace velmoran
