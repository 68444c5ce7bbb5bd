#include "learnerfiles/conflictcopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct NameParts
{
    QString stem;
    QString extension;  // with its ".", or "" for a name without one
};

NameParts namePartsOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, {}};
    return {name.left(dot), name.mid(dot)};
}

} // namespace

bool isConflictCopyName(const QString& fileName, const QString& originalName)
{
    const NameParts original = namePartsOf(originalName);
    const QString stem = QRegularExpression::escape(original.stem);
    const QString extension = QRegularExpression::escape(original.extension);
    const QString patterns[] = {
        // Syncthing: <stem>.sync-conflict-<yyyyMMdd>-<HHmmss>-<device id's first 7>.<ext>
        stem + QStringLiteral("\\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7}") + extension,
        // Nextcloud and ownCloud: "<stem> (conflicted copy <date> <time>)"; newer
        // clients put the user's name in; Dropbox: "<stem> (<name>'s conflicted copy
        // <date>)", a number added when taken.
        stem + QStringLiteral(" \\([^()]*conflicted copy[^()]*( \\([0-9]+\\))?\\)") + extension,
        // ownCloud's newer clients: <stem>_conflict-<yyyyMMdd>-<HHmmss>.<ext>
        stem + QStringLiteral("_conflict-[0-9]{8}-[0-9]{6}") + extension,
    };
    for (const QString& pattern : patterns) {
        if (QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z")).match(fileName).hasMatch())
            return true;
    }
    return false;
}

QStringList conflictCopiesOf(const QString& path)
{
    const QFileInfo file(path);
    QStringList copies;
    const QFileInfoList entries =
        file.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (isConflictCopyName(entry.fileName(), file.fileName()))
            copies.append(entry.absoluteFilePath());
    }
    return copies;
}

QString moveConflictCopy(const QString& copyPath, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return {};
    const NameParts parts = namePartsOf(QFileInfo(copyPath).fileName());
    for (int number = 1; number < 1000; ++number) {
        const QString name = number == 1 ? parts.stem + parts.extension
                                         : parts.stem + QLatin1Char('-') + QString::number(number) + parts.extension;
        const QString target = QDir(folder).filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // QFile::rename never replaces a file that exists.
        return QFile::rename(copyPath, target) ? target : QString();
    }
    return {};
}
