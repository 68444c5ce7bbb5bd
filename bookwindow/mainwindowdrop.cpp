// Files dropped on the main window, beside the editor: on its labels, buttons and
// panels, which take no drops themselves.
#include "bookwindow/mainwindow.h"

#include "bookwindow/filedrop.h"

#include <QDropEvent>

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptFileDrop(event).isEmpty())
        QWidget::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = acceptFileDrop(event);
    if (files.isEmpty())
        QWidget::dropEvent(event);
    else
        emit listFilesDropped(files);
}
