/*
 * Turns dropped or pasted URLs into local paths, all or nothing, and accepts a drop just when
 * there are paths.
 */
#include "bookwindow/filedrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

QStringList droppedFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        // One URL that is not local discards the paths already gathered.
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

QStringList acceptFileDrop(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    return files;
}
