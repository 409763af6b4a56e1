#pragma once

#include <QLineEdit>

class QMimeData;

namespace velmoran {

// A file-name field that takes a file dragged from the file manager: the dropped file's
// local path replaces the text.
class FileLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FileLineEdit(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The local path of the first file in a drag's data; empty when it holds none.
QString droppedFilePath(const QMimeData* data);

} // namespace velmoran
