#pragma once

#include "Services.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QDialog;
class QWidget;

namespace velmoran {

enum class MessageButtons { Ok, YesNo, YesNoCancel };

// One message box: its string-table number travels with it so that tests can tell
// the boxes apart without comparing texts.
struct MessageRequest {
    MessageId id = msg::kNone;
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// One entry of a file dialog's type list: the text shown and the patterns it stands for.
struct FileFilter {
    QString label;
    QStringList patterns;
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QVector<FileFilter> filters; // the first one is selected
    QString folder;              // where the dialog opens
    QString defaultSuffix;       // appended by a save dialog to a name without one
};

// Every call that waits for the user or hands something to another program goes
// through here, so that the GUI tests can answer them from a script and never block
// on a dialog or start a real program.
class ModalSeam {
public:
    virtual ~ModalSeam() = default;

    virtual Answer messageBox(QWidget* parent, const MessageRequest& request) = 0;
    // The chosen path, or an empty string when the user cancelled.
    virtual QString fileDialog(QWidget* parent, const FileDialogRequest& request) = 0;
    // Runs a modal dialog of our own (the about box) to its end.
    virtual void execDialog(QDialog& dialog) = 0;
    // Opens a file or folder with the desktop's associated program; false on failure.
    virtual bool openUrl(const QUrl& url) = 0;
    // Runs a program to its end; its exit status, or -1 when it could not be started or crashed.
    virtual int runProgram(const QString& program, const QStringList& arguments) = 0;
};

// The real thing: QMessageBox, QFileDialog, QDesktopServices and QProcess.
class QtModalSeam : public ModalSeam {
public:
    Answer messageBox(QWidget* parent, const MessageRequest& request) override;
    QString fileDialog(QWidget* parent, const FileDialogRequest& request) override;
    void execDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;
    int runProgram(const QString& program, const QStringList& arguments) override;
};

// A glob pattern that matches without regard to letter case ("*.bmp" gives "*.[bB][mM][pP]"),
// since file dialogs on this platform compare names as they are.
QString caseInsensitivePattern(const QString& pattern);

} // namespace velmoran
