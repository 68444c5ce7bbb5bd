#include "formats/listentries.h"

#include "formats/error.h"
#include "formats/plaintext.h"
#include "formats/rtfreader.h"

#include <QList>

#include <algorithm>

namespace {

Error readError()
{
    return Error(Error::Kind::ReadFailed);
}

// Whether decoded text holds a character no text file holds.
bool holdsControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return true;
    }
    return false;
}

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// The records of a table, each a list of fields, by RFC 4180 with separator between
// fields. Lenient where the format is broken: text after a closing quote belongs to
// the field, and a quote that is never closed is an ordinary character (then and for
// the rest of the text, so that no field is scanned to the end twice).
QList<QStringList> readRecords(QStringView text, QChar separator)
{
    QList<QStringList> records;
    QStringList fields;
    const qsizetype size = text.size();
    bool quotesAreText = false;
    qsizetype i = 0;
    for (;;) {
        QString field;
        if (!quotesAreText && i < size && text[i] == u'"') {
            qsizetype j = i + 1;
            bool closed = false;
            while (j < size) {
                const QChar c = text[j];
                if (c == u'"') {
                    if (j + 1 < size && text[j + 1] == u'"') {
                        field.append(u'"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                if (c == u'\r' || c == u'\n') {
                    // A line break in a field: one space for CR LF, LF or CR.
                    field.append(u' ');
                    j += c == u'\r' && j + 1 < size && text[j + 1] == u'\n' ? 2 : 1;
                    continue;
                }
                field.append(c);
                ++j;
            }
            if (closed) {
                i = j;
            } else {
                quotesAreText = true;
                field.clear();
            }
        }
        const qsizetype start = i;
        while (i < size && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        field.append(text.sliced(start, i - start));
        fields.append(field);
        if (i < size && text[i] == separator) {
            ++i;
            continue;
        }
        records.append(fields);
        fields.clear();
        if (i >= size)
            break;
        i += text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? 2 : 1;
        if (i >= size)
            break;  // a final line end starts no further record
    }
    return records;
}

// What a strict reading of a text as comma-separated values finds: whether it is
// well formed (a quote only opens a field and closes it right before a comma or a
// line end), and what stands outside the quoted fields.
struct CommaReading
{
    bool wellFormed = true;
    bool tabOutsideQuotes = false;
    bool underscoreOutsideQuotes = false;
    bool recordOfOneField = false;  // a record that is not blank
};

CommaReading readCommaTableStrictly(QStringView text)
{
    CommaReading reading;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        int fields = 0;
        bool blank = true;
        for (;;) {
            ++fields;
            if (i < size && text[i] == u'"') {
                for (++i;; ++i) {
                    if (i >= size) {
                        reading.wellFormed = false;
                        return reading;
                    }
                    if (text[i] == u'"') {
                        if (i + 1 < size && text[i + 1] == u'"') {
                            ++i;
                            blank = false;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    blank = blank && text[i].isSpace();
                }
            } else {
                for (; i < size && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n'; ++i) {
                    const QChar c = text[i];
                    if (c == u'"') {
                        reading.wellFormed = false;
                        return reading;
                    }
                    reading.tabOutsideQuotes = reading.tabOutsideQuotes || c == u'\t';
                    reading.underscoreOutsideQuotes = reading.underscoreOutsideQuotes || c == u'_';
                    blank = blank && c.isSpace();
                }
            }
            if (i < size && text[i] == u',') {
                ++i;
                continue;
            }
            if (i < size && text[i] != u'\r' && text[i] != u'\n') {
                reading.wellFormed = false;  // text after a closing quote
                return reading;
            }
            break;
        }
        reading.recordOfOneField = reading.recordOfOneField || (fields == 1 && !blank);
        if (i < size)
            i += text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? 2 : 1;
    }
    return reading;
}

bool anyRecordHasTwoFields(const QList<QStringList>& records)
{
    for (const QStringList& record : records) {
        if (record.size() > 1)
            return true;
    }
    return false;
}

QStringList entriesOfTable(QStringView text, const CommaReading& commaReading)
{
    // A well-formed comma-separated table whose every TAB stands in a quoted field
    // is read with the comma, wherever those fields stand in their records.
    const bool tabsOnlyInCommaQuotes = commaReading.wellFormed && !commaReading.tabOutsideQuotes;
    QChar separator = u'\t';
    QList<QStringList> records;
    if (!tabsOnlyInCommaQuotes)
        records = readRecords(text, separator);
    if (tabsOnlyInCommaQuotes || !anyRecordHasTwoFields(records)) {
        separator = u',';
        records = readRecords(text, separator);
    }
    QStringList entries;
    entries.reserve(records.size());
    for (QStringList& record : records) {
        // A blank line, or a row of empty cells, is no entry.
        if (std::all_of(record.cbegin(), record.cend(), [](const QString& field) { return isBlank(field); }))
            continue;
        while (record.size() > 2 && record.last().isEmpty())
            record.removeLast();
        QString entry = record.first();
        if (record.size() > 1) {
            entry.append(u'_');
            entry.append(record.sliced(1).join(separator));
        }
        entries.append(entry);
    }
    return entries;
}

// Plain text written in the word book's own form: no TAB, and a "_" in every line
// that is not blank. Its commas and quotes are text, not a table's.
bool isPlainWordBook(QStringView text, const QStringList& lines)
{
    if (text.contains(u'\t'))
        return false;
    bool anyLine = false;
    for (const QString& line : lines) {
        if (isBlank(line))
            continue;
        if (!line.contains(u'_'))
            return false;
        anyLine = true;
    }
    return anyLine;
}

QStringList withoutBlankLines(QStringList lines)
{
    lines.removeIf([](const QString& line) { return isBlank(line); });
    return lines;
}

} // namespace

QStringList listEntries(QByteArrayView data)
{
    const QByteArrayView document = data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data;
    if (std::optional<QStringList> lines = readRtf(document))
        return withoutBlankLines(*std::move(lines));

    QString text = decodePlainText(data);
    // The end-of-file mark that old DOS editors put last is no sign of a binary file.
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
    if (holdsControlCharacter(text))
        throw readError();
    QStringList lines = splitPlainLines(text);
    const CommaReading commaReading = readCommaTableStrictly(text);
    // A comma-separated table of pairs whose every "_" stands in a quoted field is
    // a table, though each of its lines holds a "_".
    const bool quotedPairTable =
        commaReading.wellFormed && !commaReading.underscoreOutsideQuotes && !commaReading.recordOfOneField;
    if (!quotedPairTable && isPlainWordBook(text, lines))
        return withoutBlankLines(std::move(lines));
    return entriesOfTable(text, commaReading);
}
