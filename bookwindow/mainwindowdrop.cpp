// Files dropped on the main window, beside the editor: on its labels, buttons and
// panels, which take no drops themselves.
#include "bookwindow/mainwindow.h"

#include "bookwindow/filedrop.h"

#include <QDropEvent>

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        return QWidget::dragEnterEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return QWidget::dropEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit listFilesDropped(files);
}
