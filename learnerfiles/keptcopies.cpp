#include "learnerfiles/keptcopies.h"

#include "formats/error.h"
#include "learnerfiles/atomicwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// The name among base, base-2, base-3, ... of a file (a link does not count) that
// already holds exactly data; "" when none does.
QString existingCopy(const QString& base, const QByteArray& data)
{
    const QFileInfo baseInfo(base);
    const QRegularExpression copyName(QLatin1Char('^') + QRegularExpression::escape(baseInfo.fileName())
                                      + QStringLiteral("(-[0-9]+)?$"));
    const QFileInfoList entries =
        baseInfo.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.size() != data.size() || !copyName.match(entry.fileName()).hasMatch())
            continue;
        QFile copy(entry.filePath());
        if (openRegularFile(copy, QIODevice::ReadOnly) && copy.readAll() == data)
            return entry.absoluteFilePath();
    }
    return {};
}

// Copies the file at path to a free name base, base-2, ... beside it; once per
// content: when one of these names already holds the same bytes, that one is the copy.
// Read here rather than by QFile::copy: the copy is flushed to disk before the save
// replaces the original, and a failure gives the system's reason.
enum class Copies { Each, OncePerContent };
QString keepCopy(const QString& path, const QString& base, Copies copies)
{
    // A file removed while the program ran leaves nothing to keep, and neither does a
    // pipe, socket or device, which would block the copy or never end.
    QFile original(path);
    FileReason why;
    if (!openRegularFile(original, QIODevice::ReadOnly, &why)) {
        if (why.notRegularFile || why.errorNumber == ENOENT || why.errorNumber == EISDIR)
            return {};
        throw Error(Error::Kind::CannotCreate, base, why);
    }
    const QByteArray data = original.readAll();
    if (original.error() != QFileDevice::NoError)
        throw Error(Error::Kind::CannotCreate, base, FileReason::of(original));
    original.close();

    if (copies == Copies::OncePerContent) {
        if (const QString kept = existingCopy(base, data); !kept.isEmpty())
            return kept;
    }
    return writeNewFile([&base](int number) {
        return number == 1 ? base : base + QLatin1Char('-') + QString::number(number);
    }, data);
}

} // namespace

QString keepUnreadableFile(const QString& path)
{
    return keepCopy(path, QFileInfo(path).absoluteFilePath() + QStringLiteral(".unreadable"), Copies::Each);
}

QString keepOriginalFile(const QString& path)
{
    return keepCopy(path, QFileInfo(path).absoluteFilePath() + QStringLiteral(".original"), Copies::OncePerContent);
}
