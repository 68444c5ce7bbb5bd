#include "wordbookfile.h"

#include "error.h"
#include "cp932.h"
#include "rtf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <functional>
#include <optional>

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

// Whether something other than a file or a folder is at path (a pipe, socket or
// device; a link counts as what it points to).
bool isSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// Writes the new content into an open file; false when a write failed.
using ContentWriter = std::function<bool(QFileDevice& file)>;

// Writes what writeContent puts in the file to path through a temporary file beside it
// that is flushed to disk and then renamed over the old file, so a failure at any point
// leaves the old file whole.
// A link is followed: the file it leads to is replaced and the link stays. beforeReplace
// runs once the new content is written and only the rename is left; when it throws, the
// old file stays as it is.
void writeAtomically(const QString& path, const ContentWriter& writeContent,
                     const std::function<void()>& beforeReplace = {})
{
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(cannotCreate(path, systemReason(EISDIR)));
    // The rename would put the new file in place of a pipe, socket or device node that
    // a link leads to (a link to /dev/null would replace the system's /dev/null).
    if (isSpecialFile(path))
        throw Error(cannotCreate(path, notRegularFileReason()));
    // Checked here so that the message gives the system's reason, not the save file's.
    if (isReadOnlyFile(info))
        throw Error(cannotCreate(path, systemReason(EACCES)));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreate(path, systemReason(file)));
    // A small write only fills Qt's buffer, and commit() renames even when emptying
    // that buffer fails (a full disk): the flush is where such a write fails.
    if (!writeContent(file) || !file.flush())
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
    if (beforeReplace)
        beforeReplace();
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throw Error(cannotCreate(path, systemReason(file)));
        throw Error(QStringLiteral("ストリームへの書き込みに失敗しました"));
    }
}

void writeAtomically(const QString& path, const QByteArray& data)
{
    writeAtomically(path, [&data](QFileDevice& file) { return file.write(data) == data.size(); });
}

// Writes data to a file of its own at the first of nameFor(1), nameFor(2), ... that is
// free. The name is claimed with an exclusive create, so no file is ever replaced;
// the data then goes in by the atomic, flushed write, which keeps the claimed file's
// permissions. On failure nothing is left.
QString writeNewFile(const std::function<QString(int)>& nameFor, const QByteArray& data,
                     QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                         | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)
{
    QString path = nameFor(1);
    for (int number = 2;; ++number) {
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            break;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            throw Error(cannotCreate(path, systemReason(claim)));
        path = nameFor(number);
    }
    try {
        writeAtomically(path, data);
    } catch (const Error&) {
        // An empty file would only look like a kept word book.
        QFile::remove(path);
        throw;
    }
    return path;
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

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

QString cannotOpen(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\". %2 は開けません").arg(QFileInfo(path).absoluteFilePath(), reason);
}

} // namespace

void openForReading(QFile& file)
{
    const QString path = file.fileName();
    // A pipe would block the start and a device never end: only a file holds text.
    if (isSpecialFile(path))
        throw Error(cannotOpen(path, notRegularFileReason()));
    if (QFileInfo(path).isDir())
        throw Error(cannotOpen(path, systemReason(EISDIR)));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpen(path, systemReason(file)));
}

QByteArray readWordBookBytes(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("ストリームからの読み込みに失敗しました"));
    return data;
}

namespace {
QByteArrayView rtfDocumentIn(const QByteArray& data)
{
    const QByteArrayView document = QByteArrayView(data).startsWith(utf8Bom)
        ? QByteArrayView(data).sliced(utf8Bom.size()) : QByteArrayView(data);
    return isRtf(document) ? document : QByteArrayView();
}
} // namespace

bool isRtfWordBook(const QByteArray& data)
{
    return !rtfDocumentIn(data).isNull();
}

LoadedWordBook wordBookOf(const QByteArray& data)
{
    if (const QByteArrayView document = rtfDocumentIn(data); !document.isNull()) {
        if (std::optional<QStringList> lines = readRtf(document)) {
            const bool savesAsRead = isWrittenAs(*lines, data);
            return {*std::move(lines), savesAsRead};
        }
    }
    // Plain text in whatever encoding is saved back as RTF in CP932, so only an
    // empty file is written as it was.
    return {readPlainText(data), data.isEmpty()};
}

bool readWordBookInPieces(const QByteArray& data, qsizetype piece, const std::function<void(LinePiece&&)>& take)
{
    const QByteArrayView document = rtfDocumentIn(data);
    // Each piece's lines become one text at once, so that only a few large strings live
    // on; the texts handed out are shared with these, which the check needs whole.
    std::vector<QString> texts;
    qsizetype lineCount = 0;
    readRtfInPieces(document, piece, [&](QStringList&& lines) {
        LinePiece text = pieceOf(lines);
        lines = QStringList();
        texts.push_back(text.text);
        lineCount += text.lineCount;
        take(std::move(text));
    });
    return isWrittenAs(texts, lineCount, data);
}

LoadedWordBook readWordBookFile(const QString& path)
{
    return wordBookOf(readWordBookBytes(path));
}

QStringList loadWordBookFile(const QString& path)
{
    return readWordBookFile(path).lines;
}

namespace {
// Writes the document that write hands out in pieces to the file at path, piece by piece
// as it is made.
template<typename WriteDocument>
void saveDocument(const QString& path, WriteDocument write, const std::function<void()>& beforeReplace)
{
    const ContentWriter writeDocument = [&write](QFileDevice& file) {
        bool written = true;
        write([&](QByteArrayView piece) {
            written = file.write(piece.data(), piece.size()) == piece.size();
            return written;
        });
        return written;
    };
    writeAtomically(path, writeDocument, beforeReplace);
}
} // namespace

void saveWordBookFile(const QString& path, const QStringList& lines,
                      const std::function<void()>& beforeReplace)
{
    saveDocument(path, [&lines](const auto& put) { writeRtf(lines, put); }, beforeReplace);
}

void saveWordBookFileFromViews(const QString& path, const std::vector<QStringView>& lines,
                               const std::function<void()>& beforeReplace)
{
    saveDocument(path, [&lines](const auto& put) { writeRtfFromViews(lines, put); }, beforeReplace);
}

void saveWordBookFile(const QString& path, const std::vector<QString>& chunks, qsizetype lineCount)
{
    saveDocument(path, [&](const auto& put) { writeRtf(chunks, lineCount, put); }, {});
}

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
        if (copy.open(QIODevice::ReadOnly) && copy.readAll() == data)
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
    if (!QFileInfo(path).isFile())
        return {};

    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        throw Error(cannotCreate(base, systemReason(original)));
    const QByteArray data = original.readAll();
    if (original.error() != QFileDevice::NoError)
        throw Error(cannotCreate(base, systemReason(original)));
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

bool saveWouldReplace(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !isReadOnlyFile(info);
}

QString keepUnreadableFile(const QString& path)
{
    return keepCopy(path, QFileInfo(path).absoluteFilePath() + QStringLiteral(".unreadable"), Copies::Each);
}

QString keepOriginalFile(const QString& path)
{
    return keepCopy(path, QFileInfo(path).absoluteFilePath() + QStringLiteral(".original"), Copies::OncePerContent);
}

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
QString writeRecoveryFileIn(const QString& folder, const QByteArray& data, const QString& stamp)
{
    const QString base = QDir(folder).filePath(QStringLiteral("mimi-recovery-") + stamp);
    if (!QDir().mkpath(folder)) {
        const int reason = errno;
        throw Error(cannotCreate(base + QStringLiteral(".ttk"), systemReason(reason)));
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

QString writeRecoveryFile(const QStringList& lines)
{
    return writeRecoveryFileFromViews(std::vector<QStringView>(lines.cbegin(), lines.cend()));
}

QString writeRecoveryFileFromViews(const std::vector<QStringView>& lines)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QByteArray data;
    writeRtfFromViews(lines, [&data](QByteArrayView piece) {
        data.append(piece);
        return true;
    });
    const QStringList folders = recoveryFolders();
    std::optional<Error> firstError;
    for (const QString& folder : folders) {
        try {
            return writeRecoveryFileIn(folder, data, stamp);
        } catch (const Error& error) {
            if (!firstError)
                firstError = error;
        }
    }
    if (firstError)
        throw *firstError;
    throw Error(cannotCreate(QStringLiteral("mimi-recovery-") + stamp + QStringLiteral(".ttk"), systemReason(ENOENT)));
}
