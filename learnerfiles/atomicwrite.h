#pragma once

#include "formats/regularfile.h"

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <functional>

class QFileInfo;

// Writing the learner's files so that a failure at any point leaves the old file
// whole, and the checks the writes and reads make first.

// A file without any write permission bit is read-only for every user, root included
// (access() lets root write anything); one this user may not write is read-only too.
// The rename would replace either as readily as any other file.
bool isReadOnlyFile(const QFileInfo& info);

// Whether the file system that holds path (its folder) takes no writes.
bool isOnReadOnlyFileSystem(const QString& path);

// Writes the new content into an open file; false when a write failed.
using ContentWriter = std::function<bool(QFileDevice& file)>;

// Writes what writeContent puts in the file to path through a temporary file beside it
// that is flushed to disk and then renamed over the old file, so a failure at any point
// leaves the old file whole; the file keeps its permissions.
// A link is followed: the file it leads to is replaced and the link stays. beforeReplace
// runs once the new content is written and only the rename is left; when it throws, the
// old file stays as it is.
// Throws Error CannotCreate when the file cannot be
// created or replaced (read-only file, a folder at path, a pipe, socket or device at
// path or where its link leads, missing or unwritable folder),
// Error WriteFailed when writing fails (disk full, size limit);
// each Error carries the system's error number when known (a read-only file system's
// read-only file: EROFS, not a missing permission).
void writeAtomically(const QString& path, const ContentWriter& writeContent,
                     const std::function<void()>& beforeReplace = {});
void writeAtomically(const QString& path, const QByteArray& data);

// Writes data to a file of its own at the first of nameFor(1), nameFor(2), ... that is
// free. The name is claimed with an exclusive create, so no file is ever replaced;
// the data then goes in by the atomic, flushed write, which keeps the claimed file's
// permissions. On failure nothing is left.
QString writeNewFile(const std::function<QString(int)>& nameFor, const QByteArray& data,
                     QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                         | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);

// Whether writeAtomically would replace what is at path: a file (a link to one
// counts) that is not read-only. Nothing at all, a folder, a pipe, socket or device
// is not replaced.
bool saveWouldReplace(const QString& path);
