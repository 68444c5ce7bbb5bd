#include "learnerfiles/leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

bool isTemporaryFileName(const QString& fileName, const QString& originalName)
{
    if (fileName.size() != originalName.size() + 7 || !fileName.startsWith(originalName)
        || fileName[originalName.size()] != u'.')
        return false;
    const QStringView letters = QStringView(fileName).sliced(originalName.size() + 1);
    int lower = 0;
    int upper = 0;
    for (QChar c : letters) {
        if (isLower(c))
            ++lower;
        else if (isUpper(c))
            ++upper;
        else
            return false;
    }
    const bool word = lower == 6 || upper == 6 || (upper == 1 && isUpper(letters[0]));
    return !word;
}

QStringList removeLeftoverTemporaryFiles(const QString& path, std::chrono::seconds olderThan)
{
    const QFileInfo file(path);
    const QDateTime changedBefore = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    QStringList removed;
    const QFileInfoList entries =
        file.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!isTemporaryFileName(entry.fileName(), file.fileName()))
            continue;
        if (olderThan.count() > 0 && entry.lastModified().toUTC() > changedBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            removed.append(entry.absoluteFilePath());
    }
    return removed;
}
