#include "learnerfiles/wordbookfile.h"

#include "formats/error.h"
#include "formats/plaintext.h"
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"
#include "learnerfiles/atomicwrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <optional>

bool wordBookFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

} // namespace

void openForReading(QFile& file)
{
    // A pipe would block the start and a device never end: only a file holds text.
    FileReason why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why))
        throw Error(Error::Kind::CannotOpen, file.fileName(), why);
}

QByteArray readWordBookBytes(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(Error::Kind::ReadFailed, path);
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

namespace {
// Where the last paragraph mark of an RTF document ends ("\par" as a control word,
// not "\pard" and not the text "\par" written "\\par"), or -1.
qsizetype lastParagraphEnd(QByteArrayView data)
{
    for (qsizetype at = data.lastIndexOf("\\par"); at >= 0; at = at > 0 ? data.lastIndexOf("\\par", at - 1) : -1) {
        const qsizetype end = at + 4;
        if (end < data.size() && ((data[end] >= 'a' && data[end] <= 'z') || (data[end] >= 'A' && data[end] <= 'Z')))
            continue;
        qsizetype backslashes = 0;
        while (at - backslashes - 1 >= 0 && data[at - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return end;
    }
    return -1;
}
} // namespace

std::optional<QStringList> wholeLinesOfCopy(const QByteArray& data)
{
    if (isRtfWordBook(data)) {
        if (data.right(16).trimmed().endsWith('}'))
            return wordBookOf(data).lines;
        // Cut off: what follows the last paragraph mark is a line cut short, or none.
        const qsizetype end = lastParagraphEnd(data);
        return end < 0 ? QStringList() : wordBookOf(data.first(end)).lines;
    }
    if (data.contains('\0') && !data.startsWith("\xFF\xFE") && !data.startsWith("\xFE\xFF"))
        return std::nullopt;
    return wordBookOf(data).lines;
}

bool readWordBookInPieces(const QByteArray& data, qsizetype piece, const std::function<void(LineTexts&&)>& take)
{
    const QByteArrayView document = rtfDocumentIn(data);
    // Each piece's lines become one text at once, so that only a few large strings live
    // on; the texts handed out are shared with these, which the check needs whole.
    LineTexts read;
    readRtfInPieces(document, piece, [&](QStringList&& lines) {
        LineTexts text(lines);
        lines = QStringList();
        read.append(text);
        take(std::move(text));
    });
    return isWrittenAs(read, data);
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

void saveWordBookFile(const QString& path, LineRange lines, const std::function<void()>& beforeReplace)
{
    saveDocument(path, [&lines](const auto& put) { writeRtf(lines, put); }, beforeReplace);
}
