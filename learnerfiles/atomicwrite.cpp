#include "learnerfiles/atomicwrite.h"

#include "formats/atomicfile.h"
#include "formats/error.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

bool isReadOnlyFile(const QFileInfo& info)
{
    return info.exists() && !info.isDir()
        && (!info.isWritable()
            || !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
}

bool isOnReadOnlyFileSystem(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.isReadOnly();
}

namespace {

// The system's reason why writing file stopped. A write cut short (a full disk, a file
// size limit) leaves no error behind: writing on, into the file that is thrown away
// anyway, gives it.
int writeFailureReason(QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError) {
        file.write("\n", 1);
        file.flush();
    }
    return systemErrorNumber(file);
}

} // namespace

void writeAtomically(const QString& path, const ContentWriter& writeContent,
                     const std::function<void()>& beforeReplace)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(Error::Kind::CannotCreate, path, FileReason::of(EISDIR), EISDIR);
    // The rename would put the new file in place of a pipe, socket or device node that
    // a link leads to (a link to /dev/null would replace the system's /dev/null).
    if (isSpecialFile(path))
        throw Error(Error::Kind::CannotCreate, path, FileReason::notRegular());
    // Checked here so that the message gives the system's reason, not the save file's:
    // a file on a read-only file system is read-only for that reason, not for its
    // permissions.
    if (isReadOnlyFile(info)) {
        const int reason = isOnReadOnlyFileSystem(path) ? EROFS : EACCES;
        throw Error(Error::Kind::CannotCreate, path, FileReason::of(reason), reason);
    }

    AtomicFile save(path);
    if (!save.open())
        throw Error(Error::Kind::CannotCreate, path, FileReason::of(save.file()), systemErrorNumber(save.file()));
    QFile& file = save.file();
    // A small write only fills Qt's buffer: the flush is where such a write fails.
    if (!writeContent(file) || !file.flush())
        throw Error(Error::Kind::WriteFailed, path, {}, writeFailureReason(file));
    if (beforeReplace)
        beforeReplace();
    if (!save.commit()) {
        if (save.renameFailed())
            throw Error(Error::Kind::CannotCreate, path, FileReason::of(save.errorNumber()), save.errorNumber());
        throw Error(Error::Kind::WriteFailed, path, {}, save.errorNumber());
    }
}

void writeAtomically(const QString& path, const QByteArray& data)
{
    writeAtomically(path, [&data](QFileDevice& file) { return file.write(data) == data.size(); });
}

QString writeNewFile(const std::function<QString(int)>& nameFor, const QByteArray& data,
                     QFile::Permissions permissions)
{
    QString path = nameFor(1);
    for (int number = 2;; ++number) {
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            break;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            throw Error(Error::Kind::CannotCreate, path, FileReason::of(claim));
        path = nameFor(number);
    }
    try {
        writeAtomically(path, data);
    } catch (const Error&) {
        // An empty file would only look like a kept word book.
        QFile::remove(path);
        throw;
    }
    return path;
}

bool saveWouldReplace(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !isReadOnlyFile(info);
}
