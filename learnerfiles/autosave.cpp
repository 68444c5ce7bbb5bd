#include "learnerfiles/autosave.h"

#include "formats/error.h"
#include "formats/linesort.h"
#include "learnerfiles/keptcopies.h"
#include "learnerfiles/recovery.h"
#include "learnerfiles/wordbookfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

QString autosavePath(const QString& wordFileName)
{
    const QByteArray key = QFileInfo(wordFileName).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("autosave-%1.ttk").arg(QString::fromLatin1(digest)));
}

void writeAutosave(const QString& path, LineRange lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    saveWordBookFile(path, lines);
}

AutosaveCopy::AutosaveCopy(const QString& wordFileName)
    : m_wordFileName(wordFileName), m_path(autosavePath(wordFileName))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);  // stale only when the run that holds it is gone
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

AutosaveCopy::~AutosaveCopy() = default;

bool AutosaveCopy::isLeft() const
{
    return QFileInfo(m_path).isFile();
}

AutosaveCopy::Left AutosaveCopy::takeLeftCopy(const std::optional<QStringList>& wordBookLines) const
{
    const QFileInfo copy(m_path);
    if (!copy.isFile())
        return {};
    const QFileInfo file(m_wordFileName);
    const bool olderThanFile = file.isFile() && file.lastModified() > copy.lastModified();
    try {
        const QStringList lines = loadWordBookFile(m_path);
        // A run that ended between its save and the copy's removal, for one, leaves
        // a copy of what the file holds, unsorted.
        if (wordBookLines && (lines == *wordBookLines || sortedLines(lines) == sortedLines(*wordBookLines))) {
            QFile::remove(m_path);
            return {};
        }
        if (!olderThanFile)
            return {lines, {}};
        const QString setAside = writeRecoveryFile(lines);
        QFile::remove(m_path);
        return {std::nullopt, setAside};
    } catch (const Error&) {
        try {
            keepUnreadableFile(m_path);
            QFile::remove(m_path);
        } catch (const Error&) {
            // Nothing more can be done for it.
        }
    }
    return {};
}

void AutosaveCopy::discard()
{
    QFile::remove(m_path);
    m_lock.reset();
}
