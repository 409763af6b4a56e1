/*
 * Lets a line edit take a dropped file: the enter and move handlers accept a drag only when its
 * data holds a local file, and the drop writes that file's path into the field. Any other drag
 * goes to QLineEdit's own handling.
 */
#include "FileLineEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace velmoran {

FileLineEdit::FileLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
}

QString droppedFilePath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // URLs that are not local files are skipped, and the first local one is taken, so when several
    // files are dropped only the first path is used.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

void FileLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFilePath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void FileLineEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFilePath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void FileLineEdit::dropEvent(QDropEvent* event)
{
    const QString path = droppedFilePath(event->mimeData());
    if (path.isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    setText(path);
    event->acceptProposedAction();
}

} // namespace velmoran
