/*
 * Carries out the modal seam's requests with Qt: message boxes, open and save dialogs with
 * case-blind filters, the application's own dialogs, desktop openers and child programs. Each call
 * blocks until the user or the program is done. Results come back as an Answer, a path (empty on
 * cancel) or an exit code.
 */
#include "ModalSeam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace velmoran {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::None:
        // MessageIcon::None falls out of the switch and gets no icon.
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    // MessageButtons::Ok breaks out to a single Ok button.
    return QMessageBox::Ok;
}

// "Label (patterns)": the dialog shows the label alone (HideNameFilterDetails) and
// filters by the case-blind patterns in the last parentheses.
QString qtFilter(const FileFilter& filter)
{
    QStringList patterns;
    for (const QString& p : filter.patterns)
        patterns << caseInsensitivePattern(p);
    // Example: label "Bitmaps" with pattern *.bmp gives "Bitmaps (*.[bB][mM][pP])".
    return filter.label + " (" + patterns.join(' ') + ")";
}

} // namespace

QString caseInsensitivePattern(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        // Only letters whose lower and upper forms differ become a bracket pair; digits, '*', '.'
        // and caseless letters are copied unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QString("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            out += c;
    }
    return out;
}

Answer QtModalSeam::messageBox(QWidget* parent, const MessageRequest& request)
{
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, qtButtons(request.buttons), parent);
    // Ok maps to Yes, so a one-button box reports Yes; every other result, Cancel included, gives
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
    case QMessageBox::Ok:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString QtModalSeam::fileDialog(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(request.kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Next asks before an existing file is replaced, so the dialog does not.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << qtFilter(f);
    dialog.setNameFilters(filters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // A cancelled dialog, or an accepted one with nothing selected, returns the empty string the
    // seam uses for cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void QtModalSeam::execDialog(QDialog& dialog)
{
    dialog.exec();
}

bool QtModalSeam::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

int QtModalSeam::runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QEventLoop loop;
    // The finished signal quits the local loop below, which waits for the program while the GUI
    // keeps processing events.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    // With -1, waitForStarted has no time limit; a program that fails to start returns -1.
    if (!process.waitForStarted(-1))
        return -1;
    // The window stays alive while the mail program's composer is open.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A program that crashed returns -1 instead of its exit code.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace velmoran
