#include "learnerfiles/autosave.h"

#include "formats/error.h"
#include "formats/linesort.h"
#include "formats/rtfwriter.h"
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/keptcopies.h"
#include "learnerfiles/leftovers.h"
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

namespace {
// The line that ends a copy holding its base: this mark and the base document's size
// in bytes. The base document stands just before it, the copy's own before that.
constexpr char baseMark[] = "\nmimi-autosave-base ";
}

void writeAutosave(const QString& path, LineRange lines, const std::optional<LineTexts>& base)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAtomically(path, [&](QFileDevice& file) {
        bool written = true;
        const auto put = [&](QByteArrayView piece) {
            written = file.write(piece.data(), piece.size()) == piece.size();
            return written;
        };
        writeRtf(lines, put);
        if (written && base) {
            qint64 baseSize = 0;
            writeRtf(*base, [&](QByteArrayView piece) {
                baseSize += piece.size();
                return put(piece);
            });
            if (written)
                put(QByteArray(baseMark) + QByteArray::number(baseSize) + '\n');
        }
        return written;
    });
}

void writeAutosave(const QString& path, const AutosaveContent& content)
{
    writeAutosave(path, content.lines, content.base);
}

ReadAutosave readAutosave(const QString& path)
{
    const QByteArray data = readWordBookBytes(path);
    // The last line, when the copy ends with its base's size.
    const QByteArrayView bytes(data);
    const qsizetype markAt = bytes.chopped(1).lastIndexOf(QByteArrayView(baseMark));
    if (bytes.endsWith('\n') && markAt > 0) {
        const qsizetype sizeAt = markAt + qsizetype(sizeof(baseMark) - 1);
        bool number = false;
        const qsizetype baseSize = bytes.sliced(sizeAt, bytes.size() - 1 - sizeAt).toLongLong(&number);
        if (number && baseSize > 0 && baseSize <= markAt) {
            const QByteArray lines = data.first(markAt - baseSize);
            const QByteArray base = data.sliced(markAt - baseSize, baseSize);
            if (isRtfWordBook(lines) && isRtfWordBook(base))
                return {wordBookOf(lines).lines, wordBookOf(base).lines};
        }
    }
    return {wordBookOf(data).lines, std::nullopt};
}

AutosaveCopy::AutosaveCopy(const QString& wordFileName)
    : m_wordFileName(wordFileName), m_path(autosavePath(wordFileName))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);  // stale only when the run that holds it is gone
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        // A copy's write that a kill ended leaves its temporary file; only the run that
        // holds the claim writes the copy.
        removeLeftoverTemporaryFiles(m_path, std::chrono::seconds(0));
    }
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
        const ReadAutosave read = readAutosave(m_path);
        const QStringList& lines = read.lines;
        // A run that ended between its save and the copy's removal, for one, leaves
        // a copy of what the file holds, unsorted.
        if (wordBookLines && (lines == *wordBookLines || sortedLines(lines) == sortedLines(*wordBookLines))) {
            QFile::remove(m_path);
            return {};
        }
        // With its base, the copy's changes are known apart from the file's: the two
        // are merged, whichever is newer.
        if (!olderThanFile || read.base)
            return {lines, read.base, {}};
        const QString setAside = writeRecoveryFile(lines);
        QFile::remove(m_path);
        return {std::nullopt, std::nullopt, setAside};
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
