#include "wordbookfile.h"

#include "error.h"
#include "rtf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace {

QString cannotCreate(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(QFileInfo(path).absoluteFilePath(), reason);
}

// A file without any write permission bit is read-only for every user, root included
// (access() lets root write anything); one this user may not write is read-only too.
// The rename would replace either as readily as any other file.
bool isReadOnlyFile(const QFileInfo& info)
{
    return info.exists() && !info.isDir()
        && (!info.isWritable()
            || !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
}

// Writes data to path through a temporary file beside it that is flushed to disk and
// then renamed over the old file, so a failure at any point leaves the old file whole.
void writeAtomically(const QString& path, const QByteArray& data)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(cannotCreate(path, qt_error_string(EISDIR)));
    // Checked here so that the message gives the system's reason, not the save file's.
    if (isReadOnlyFile(info))
        throw Error(cannotCreate(path, qt_error_string(EACCES)));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreate(path, file.errorString()));
    if (file.write(data) != data.size())
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throw Error(cannotCreate(path, file.errorString()));
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
    }
}

} // namespace

QString pathWithExtension(const QString& executablePath, const QString& extension)
{
    qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, executablePath.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    const qsizetype stemEnd = dot >= nameStart ? dot : executablePath.size();
    return executablePath.left(stemEnd) + extension;
}

bool wordBookFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QStringList loadWordBookFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("ファイル \"%1\". %2 は開けません")
                        .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("ストリームからの読み込みに失敗しました"));
    file.close();

    if (isRtf(data)) {
        if (std::optional<QStringList> lines = readRtf(data))
            return *std::move(lines);
    }
    return readPlainText(data);
}

void saveWordBookFile(const QString& path, const QStringList& lines)
{
    writeAtomically(path, writeRtf(lines));
}

QString keepUnreadableFile(const QString& path)
{
    const QString base = QFileInfo(path).absoluteFilePath() + QStringLiteral(".unreadable");
    QString copy = base;
    for (int number = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++number)
        copy = base + QLatin1Char('-') + QString::number(number);

    // QFile::copy never replaces an existing file.
    QFile original(path);
    if (!original.copy(copy))
        throw Error(cannotCreate(copy, original.errorString()));
    return copy;
}

QString writeRecoveryFile(const QStringList& lines)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QDir(folder).filePath(QStringLiteral("mimi-recovery-") + stamp);
    if (!QDir().mkpath(folder)) {
        const int reason = errno;
        throw Error(cannotCreate(base + QStringLiteral(".ttk"), qt_error_string(reason)));
    }

    // The name is claimed with an exclusive create, so no earlier recovery file is
    // ever replaced; the content then goes in by the same atomic write as a save.
    QString path = base + QStringLiteral(".ttk");
    for (int number = 2;; ++number) {
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            throw Error(cannotCreate(path, claim.errorString()));
        path = base + QLatin1Char('-') + QString::number(number) + QStringLiteral(".ttk");
    }
    try {
        writeAtomically(path, writeRtf(lines));
    } catch (const Error&) {
        // An empty file would only look like a recovered word book.
        QFile::remove(path);
        throw;
    }
    return path;
}
