#include "formats/atomicfile.h"

#include "formats/errortext.h"
#include "formats/regularfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace {
QString randomLetters()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return text;
}
} // namespace

AtomicFile::AtomicFile(const QString& path)
{
    const QFileInfo info(path);
    // The file a link leads to is the one replaced, in its own folder.
    if (!info.isSymLink())
        m_target = info.absoluteFilePath();
    else
        m_target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

AtomicFile::~AtomicFile()
{
    if (m_made && !m_committed) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

bool AtomicFile::open()
{
    const QFileInfo target(m_target);
    // Until its permissions are those of the file it replaces, nobody else may read it.
    const QFile::Permissions permissions = target.exists()
        ? QFile::ReadOwner | QFile::WriteOwner
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
              | QFile::WriteOther;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_file.setFileName(m_target + QLatin1String(temporaryFileMark) + randomLetters());
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)) {
            m_made = true;
            if (target.exists())
                m_file.setPermissions(target.permissions());
            return true;
        }
        // Another name is tried only when this one was taken.
        if (!QFileInfo::exists(m_file.fileName()) && !QFileInfo(m_file.fileName()).isSymLink())
            return false;
    }
    return false;
}

bool AtomicFile::commit()
{
    if (!m_file.isOpen())
        return false;
    if (!syncToDisk(m_file)) {
        m_errorNumber = systemErrorNumber(m_file);
        return false;
    }
    m_file.close();
    std::error_code error;
    // Unlike QFile::rename, this replaces the file that is there, in one step.
    std::filesystem::rename(std::filesystem::path(m_file.fileName().toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), error);
    if (error) {
        m_errorNumber = error.value();
        m_renameFailed = true;
        return false;
    }
    m_committed = true;
    return true;
}
