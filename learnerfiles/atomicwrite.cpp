#include "learnerfiles/atomicwrite.h"

#include "formats/error.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

QString cannotCreateMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(QFileInfo(path).absoluteFilePath(), reason);
}

bool isReadOnlyFile(const QFileInfo& info)
{
    return info.exists() && !info.isDir()
        && (!info.isWritable()
            || !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
}

bool isSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

void writeAtomically(const QString& path, const ContentWriter& writeContent,
                     const std::function<void()>& beforeReplace)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(cannotCreateMessage(path, systemReason(EISDIR)));
    // The rename would put the new file in place of a pipe, socket or device node that
    // a link leads to (a link to /dev/null would replace the system's /dev/null).
    if (isSpecialFile(path))
        throw Error(cannotCreateMessage(path, notRegularFileReason()));
    // Checked here so that the message gives the system's reason, not the save file's.
    if (isReadOnlyFile(info))
        throw Error(cannotCreateMessage(path, systemReason(EACCES)));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreateMessage(path, systemReason(file)));
    // A small write only fills Qt's buffer, and commit() renames even when emptying
    // that buffer fails (a full disk): the flush is where such a write fails.
    if (!writeContent(file) || !file.flush())
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
    if (beforeReplace)
        beforeReplace();
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throw Error(cannotCreateMessage(path, systemReason(file)));
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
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
            throw Error(cannotCreateMessage(path, systemReason(claim)));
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
