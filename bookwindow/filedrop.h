#pragma once

#include <QStringList>

class QMimeData;

// The files that a drop or a paste brings (a file manager's drag or copy: URLs of
// local files), in their order; empty when it brings no URL or any URL that is no
// local file (a link from a browser), which then is text like any other.
QStringList droppedFiles(const QMimeData* data);
