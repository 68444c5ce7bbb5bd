#include "recordwindow/recordexport.h"

#include "formats/error.h"
#include "learnerfiles/wordbookfile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
// The field as the table holds it: quoted where the import would otherwise read it
// as something else. Besides RFC 4180's own reasons (the separator, a quote, a line
// break), a TAB (a TAB outside quotes makes a TAB-separated file), a "_" in a
// comma-separated file (lines that each hold one outside quotes are a word book's),
// a space at either end (kept as it is), and a "{" first (a file beginning "{\rtf"
// is a word book).
QString quotedField(const QString& field, QChar separator)
{
    const bool quote = field.contains(separator) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
                       || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\t'))
                       || (separator == QLatin1Char(',') && field.contains(QLatin1Char('_')))
                       || field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '))
                       || field.startsWith(QLatin1Char('{'));
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
}

ExportFormat exportFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tsv"))
        return ExportFormat::Tsv;
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    return ExportFormat::WordBook;
}

QByteArray pairTable(const std::vector<WordPair>& pairs, QChar separator)
{
    QString text;
    for (const WordPair& pair : pairs)
        text += quotedField(pair.english, separator) + separator + quotedField(pair.japanese, separator)
                + QStringLiteral("\r\n");
    return text.toUtf8();
}

void exportPairs(const QString& path, const std::vector<WordPair>& pairs)
{
    const ExportFormat format = exportFormatOf(path);
    if (format == ExportFormat::WordBook) {
        QStringList lines;
        for (const WordPair& pair : pairs)
            lines << pair.english + QLatin1Char('_') + pair.japanese;
        saveWordBookFile(path, lines);
        return;
    }
    const QByteArray bytes = pairTable(pairs, format == ExportFormat::Tsv ? QLatin1Char('\t') : QLatin1Char(','));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(Error::Kind::CannotCreate, path, FileReason::of(file));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(Error::Kind::WriteFailed, path);
}

QString suggestedExportName(const QString& wordBookName, const QDate& date)
{
    return wordBookName + QLatin1Char(' ') + date.toString(Qt::ISODate);
}
