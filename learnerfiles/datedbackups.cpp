#include "learnerfiles/datedbackups.h"

#include "formats/error.h"
#include "learnerfiles/atomicwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The word book's file name without its extension, and the extension (with its ".").
struct NameParts
{
    QString stem;
    QString extension;
};

NameParts namePartsOf(const QString& wordBookPath)
{
    const QString name = QFileInfo(wordBookPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QStringLiteral(".ttk")};
    return {name.left(dot), name.mid(dot)};
}

QRegularExpression backupName(const NameParts& parts)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(parts.stem)
                              + QStringLiteral("-([0-9]{4}-[0-9]{2}-[0-9]{2})")
                              + QRegularExpression::escape(parts.extension) + QLatin1Char('$'));
}

QByteArray bytesOf(const QString& path, bool* ok);

// Whether the files at a and b hold the same bytes; sizes first, which usually tell.
bool sameBytes(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    bool readA = false;
    bool readB = false;
    const QByteArray bytesA = bytesOf(a, &readA);
    return readA && bytesA == bytesOf(b, &readB) && readB;
}

// Makes the file at path a second name of the file at source (a hard link, which
// costs nothing however large the file: the save then renames the new word book over
// source's name, and the old content lives on under path alone). False where no link
// can be made (another file system, a system without them).
bool linkFile(const QString& source, const QString& path)
{
#if defined(Q_OS_UNIX)
    return ::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                    AT_SYMLINK_FOLLOW)
        == 0;
#else
    Q_UNUSED(source);
    Q_UNUSED(path);
    return false;
#endif
}

QByteArray bytesOf(const QString& path, bool* ok)
{
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    QByteArray data = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return data;
}

} // namespace

QString backupFolder(const QString& wordBookPath)
{
    return QFileInfo(wordBookPath).absoluteDir().filePath(QStringLiteral("backups"));
}

QStringList datedBackups(const QString& wordBookPath)
{
    const QRegularExpression name = backupName(namePartsOf(wordBookPath));
    const QDir folder(backupFolder(wordBookPath));
    QStringList backups;
    // The day in the name orders them, as does the name itself.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (match.hasMatch() && QDate::fromString(match.captured(1), Qt::ISODate).isValid())
            backups.append(entry.absoluteFilePath());
    }
    return backups;
}

QString keepDatedBackup(const QString& wordBookPath, const QDate& today)
{
    // Nothing to keep, or a pipe or device that is never read.
    if (!QFileInfo(wordBookPath).isFile())
        return {};
    const NameParts parts = namePartsOf(wordBookPath);
    const QString folder = backupFolder(wordBookPath);
    const QString path = QDir(folder).filePath(parts.stem + QLatin1Char('-') + today.toString(Qt::ISODate) + parts.extension);
    QString written;
    try {
        const QStringList backups = datedBackups(wordBookPath);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            const bool sameAsNewest = !backups.isEmpty() && sameBytes(wordBookPath, backups.last());
            if (!sameAsNewest && QDir().mkpath(folder)) {
                if (linkFile(wordBookPath, path)) {
                    written = path;
                } else {
                    bool read = false;
                    const QByteArray data = bytesOf(wordBookPath, &read);
                    if (read) {
                        writeAtomically(path, data);
                        written = path;
                    }
                }
            }
        }
    } catch (const Error&) {
        // The save goes on without a backup.
        return {};
    }
    // The oldest go once more than keptBackups are there.
    QStringList backups = datedBackups(wordBookPath);
    while (backups.size() > keptBackups)
        QFile::remove(backups.takeFirst());
    return written;
}
