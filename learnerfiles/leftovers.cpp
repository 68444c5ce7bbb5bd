/*
 * Finds, by name alone, the temporary files that an interrupted atomic write left beside a file,
 * and deletes them. The removal lists the folder, puts each entry to the name check, and only then
 * looks at its age, so a file must pass both to go. Nothing is kept between calls.
 */
#include "learnerfiles/leftovers.h"

#include "formats/atomicfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// ASCII only, unlike QChar::isLower, so an accented or full-width letter does not count as a
// random one.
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
    if (!fileName.startsWith(originalName))
        return false;
    const QStringView rest = QStringView(fileName).sliced(originalName.size());
    // The program's own temporary files: its mark and six random lower-case letters or
    // digits, a name no learner gives a file.
    const QLatin1StringView mark(temporaryFileMark);
    if (rest.size() == mark.size() + 6 && rest.startsWith(mark)) {
        return std::all_of(rest.begin() + mark.size(), rest.end(),
                           [](QChar c) { return isLower(c) || (c >= u'0' && c <= u'9'); });
    }
    // Those that earlier versions' writes left: six random letters after a ".".
    if (rest.size() != 7 || rest[0] != u'.')
        return false;
    const QStringView letters = rest.sliced(1);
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
    // ".aBcdef" has its one capital in second place, so it is no word and counts as temporary.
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
        // Zero skips the age test altogether, so even a file stamped in the future is removed.
        if (olderThan.count() > 0 && entry.lastModified().toUTC() > changedBefore)
            continue;
        // A file that cannot be removed is left out of the result, and the loop goes on.
        if (QFile::remove(entry.absoluteFilePath()))
            removed.append(entry.absoluteFilePath());
    }
    return removed;
}
