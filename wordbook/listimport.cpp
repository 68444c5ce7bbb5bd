#include "wordbook/listimport.h"

#include "formats/error.h"
#include "formats/listentries.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/wordbookdocument.h"

#include <QFile>

namespace {

Error readError()
{
    return Error(Error::Kind::ReadFailed);
}

// What is read before the rest: a NUL in it, without a UTF-16 byte-order mark,
// shows a binary file (a picture, a program, a video) before all of it is read.
constexpr qint64 headSize = 64 * 1024;

bool isUtf16(QByteArrayView data)
{
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
}

} // namespace

QStringList readListFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray data = file.read(headSize);
    if (file.error() != QFileDevice::NoError)
        throw readError();
    if (!isUtf16(data) && data.contains('\0'))
        throw readError();
    data.append(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw readError();
    return listEntries(data);
}

ImportedLines appendListFile(WordBookDocument& book, const QString& path)
{
    ImportedLines lines = sortImportedLines(book.snapshot(), readListFile(path));
    book.appendLines(lines.added);
    return lines;
}
