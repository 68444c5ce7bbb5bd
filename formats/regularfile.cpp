/*
 * Opens a QFile only when its name leads to a regular file, and offers the disk flush and identity
 * check for a file already open. On Unix the open comes first and fstat judges the descriptor
 * before the QFile gets it; elsewhere QFileInfo judges the name before the open. A refusal comes
 * back as false, with the reason in an optional FileReason. No state is kept between calls.
 */
#include "formats/regularfile.h"

#include <QFileInfo>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

bool isSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    // A link that leads nowhere does not exist here, so it gives false.
    return info.exists() && !info.isFile() && !info.isDir();
}

namespace {
void tell(FileReason* why, FileReason reason)
{
    if (why)
        *why = std::move(reason);
}
} // namespace

#if defined(Q_OS_UNIX)

bool openRegularFile(QFile& file, QIODevice::OpenMode mode, FileReason* why)
{
    if (mode & QIODevice::Append)
        mode |= QIODevice::WriteOnly;
    const bool writing = mode & QIODevice::WriteOnly;
    int flags = O_CLOEXEC | O_NONBLOCK;
    flags |= writing ? (O_WRONLY | O_CREAT | ((mode & QIODevice::Append) ? O_APPEND : 0)) : O_RDONLY;
    // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for
    // one, one without a writer opens at once; either is then told apart by fstat.
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0666);
    if (descriptor < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int reason = errno;
        tell(why, reason == ENXIO ? FileReason::notRegular() : FileReason::of(reason));
        return false;
    }
    struct stat status {};
    // Asking the descriptor, not the path, judges the very file that was opened, even if the name
    // is replaced meanwhile.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int reason = errno;
        ::close(descriptor);
        tell(why, S_ISDIR(status.st_mode) ? FileReason::of(EISDIR)
                  : reason != 0 && status.st_mode == 0 ? FileReason::of(reason) : FileReason::notRegular());
        return false;
    }
    // A regular file never blocks: reads and writes go on as usual.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // From here the QFile closes the descriptor; only a failed open leaves that to this function.
    if (!file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        tell(why, FileReason::of(file));
        return false;
    }
    return true;
}

bool syncToDisk(QFileDevice& file)
{
    // Qt's own buffer must reach the system first, or fsync would miss those bytes.
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool stillLeadsTo(const QString& path, const QFileDevice& file)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(file.handle(), &opened) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

#else

bool openRegularFile(QFile& file, QIODevice::OpenMode mode, FileReason* why)
{
    if (mode & QIODevice::Append)
        mode |= QIODevice::WriteOnly;
    const QFileInfo info(file.fileName());
    // Tested before isFile(), which is false for a directory too and would give notRegular()
    // instead of EISDIR.
    if (info.isDir()) {
        tell(why, FileReason::of(EISDIR));
        return false;
    }
    if (info.exists() && !info.isFile()) {
        tell(why, FileReason::notRegular());
        return false;
    }
    if (!file.open(mode)) {
        tell(why, FileReason::of(file));
        return false;
    }
    return true;
}

bool syncToDisk(QFileDevice& file)
{
#if defined(Q_OS_WIN)
    return file.flush() && ::_commit(file.handle()) == 0;
#else
    return file.flush();
#endif
}

bool stillLeadsTo(const QString& path, const QFileDevice& file)
{
    Q_UNUSED(path);
    Q_UNUSED(file);
    return true;
}

#endif
