#pragma once

#include <QStringList>

class QDropEvent;
class QMimeData;

// The files that a drop or a paste brings (a file manager's drag or copy: URLs of
// local files), in their order; empty when it brings no URL or any URL that is no
// local file (a link from a browser), which then is text like any other.
QStringList droppedFiles(const QMimeData* data);

// Takes a drag or drop that brings files, as a copy, and returns the files; returns
// nothing and leaves the event alone when it brings none (text, a browser's link).
QStringList acceptFileDrop(QDropEvent* event);
