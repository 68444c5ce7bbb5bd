#include "learnerfiles/recovery.h"

#include "formats/error.h"
#include "formats/rtfwriter.h"
#include "learnerfiles/atomicwrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

QStringList recoveryFolders()
{
    QStringList folders;
    for (const QString& folder : {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                  QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                  QDir::tempPath(), QDir::homePath()}) {
        // No folder known (a temporary folder that does not exist), or the root folder
        // that stands in for a home folder that is not set, is no place for the file.
        const QString cleaned = QDir::cleanPath(folder);
        if (!folder.isEmpty() && !QDir(cleaned).isRoot() && !folders.contains(cleaned))
            folders.append(cleaned);
    }
    return folders;
}

namespace {

// Writes a recovery file in folder, made when missing.
QString writeRecoveryFileIn(const QString& folder, const QByteArray& data, const QString& stem)
{
    const QString base = QDir(folder).filePath(stem);
    if (!QDir().mkpath(folder)) {
        const int reason = errno;
        throw Error(Error::Kind::CannotCreate, base + QStringLiteral(".ttk"), FileReason::of(reason));
    }
    // The temporary folder is shared by every user of the machine.
    const bool shared = folder == QDir::cleanPath(QDir::tempPath());
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto nameFor = [&base](int number) {
        return number == 1 ? base + QStringLiteral(".ttk")
                           : base + QLatin1Char('-') + QString::number(number) + QStringLiteral(".ttk");
    };
    return shared ? writeNewFile(nameFor, data, ownerOnly) : writeNewFile(nameFor, data);
}

} // namespace

namespace {
QString writeRecoveryFileNamed(LineRange lines, const QString& name)
{
    const QString stem = name + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QByteArray data;
    writeRtf(lines, [&data](QByteArrayView piece) {
        data.append(piece);
        return true;
    });
    const QStringList folders = recoveryFolders();
    std::optional<Error> firstError;
    for (const QString& folder : folders) {
        try {
            return writeRecoveryFileIn(folder, data, stem);
        } catch (const Error& error) {
            if (!firstError)
                firstError = error;
        }
    }
    if (firstError)
        throw *firstError;
    throw Error(Error::Kind::CannotCreate, stem + QStringLiteral(".ttk"), FileReason::of(ENOENT));
}
} // namespace

QString writeRecoveryFile(LineRange lines)
{
    return writeRecoveryFileNamed(lines, QStringLiteral("mimi-recovery-"));
}

QString writeUnsavedLinesFile(LineRange lines)
{
    return writeRecoveryFileNamed(lines, QStringLiteral("mimi-recovery-unsaved-"));
}
