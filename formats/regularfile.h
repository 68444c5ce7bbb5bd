#pragma once

#include "formats/error.h"

#include <QFile>
#include <QIODevice>

// Opening the learner's files only when a regular file is there, never blocking on
// what else may stand in its place: a pipe blocks an open until its other end opens
// (for good, when no other end ever does), a device may never end. The calls of the
// system that this needs are all in here.

// Opens file (named already) with mode (ReadOnly, or WriteOnly with Append, which
// makes the file when missing; Unbuffered may be added) when what is at its name,
// a link followed, is a regular file; the open itself never blocks. Gives false when
// it is not opened; *why (when given) then says why: FileReason::notRegular() for a
// pipe, socket or device (left as it is: nothing is read from or written to it), the
// system's reason otherwise (ENOENT for nothing there, read only; EISDIR, EACCES, ...).
bool openRegularFile(QFile& file, QIODevice::OpenMode mode, FileReason* why = nullptr);

// Whether something is at path that openRegularFile does not open because it is no
// regular file (a pipe, socket or device; a link counts as what it leads to).
bool isSpecialFile(const QString& path);

// Flushes file and what the system holds of it to the disk; false when that fails.
bool syncToDisk(QFileDevice& file);

// Whether path still leads to the open file: a sync tool replaces a file by a rename,
// or renames it into a conflict copy of its own, and what is written to the file left
// open then goes where the file is no more. True where the system cannot tell.
bool stillLeadsTo(const QString& path, const QFileDevice& file);
