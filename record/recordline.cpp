/*
 * Writes a judged answer as one line of six TAB-separated fields (time, direction, English,
 * Japanese, typed text, outcome) and reads such lines back. Escaping keeps TABs and line ends out
 * of the text fields, so a line can be split at its TABs before anything is unescaped.
 * splitRecordLine does the checking for both readers: isRecordLine adds a test of the calendar
 * day, and parseRecordLine builds the full answer with its texts unescaped. recordPathFor names
 * the record that belongs to a word book.
 */
#include "record/recordline.h"

#include <QFileInfo>
#include <QDir>

namespace {
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(int year, int month, int day)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // its year, where it shifts no other month.
    year -= month <= 2;
    // Eras are 400 years of 146097 days. The 399 makes the division round down for a negative
    // year, which January of year 0 becomes, so that yearOfEra stays within 0 to 399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Days since 1 March: 0 for 1 March, (153 × 10 + 2) / 5 = 306 for 1 January. With 1970-01-01
    // the year is 1969, era 4, yearOfEra 369 and dayOfEra 135080; 584388 + 135080 - 719468 = 0.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The decimal number of text[from, from + digits), or -1.
int digitsAt(QByteArrayView text, qsizetype from, int digits)
{
    // The caller must have checked that text is long enough. Signs and spaces are refused like any
    // other character that is not a digit.
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[from + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<AnswerDirection> directionOf(QByteArrayView field)
{
    if (field == "EJ")
        return AnswerDirection::EnglishToJapanese;
    if (field == "JE")
        return AnswerDirection::JapaneseToEnglish;
    if (field == "LE")
        return AnswerDirection::Listening;
    return std::nullopt;
}

struct Outcome
{
    bool right;
    bool overruled;
};

// An overruled answer reads as right with the overruled flag set too. Words are matched exactly,
// case included; another word makes splitRecordLine refuse the line.
std::optional<Outcome> outcomeOf(QByteArrayView field)
{
    if (field == "right")
        return Outcome{true, false};
    if (field == "wrong")
        return Outcome{false, false};
    if (field == "overruled")
        return Outcome{true, true};
    return std::nullopt;
}
}

// Converts UTF-16 to UTF-8 and escapes in one pass, adding to what out already holds.
void appendEscapedField(std::string& out, QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += char(c);
            }
            continue;
        }
        // A surrogate pair becomes one code point and uses up both units. A surrogate without its
        // partner has no UTF-8 form and is written as U+FFFD, so that text does not read back as
        // it was.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), units[++i]);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        // The branches write the lead byte and any middle bytes; the last byte is shared below.
        // U+3042 becomes E3 81 82, U+1F600 becomes F0 9F 98 80.
        if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
        }
        if (c >= 0x80)
            out += char(0x80 | (c & 0x3F));
    }
}

QByteArray escapeRecordField(QStringView text)
{
    std::string escaped;
    // Enough for the longest result: one unit gives at most three bytes, a surrogate pair four for
    // its two units, an escape two.
    escaped.reserve(std::size_t(text.size()) * 3);
    appendEscapedField(escaped, text);
    return QByteArray(escaped.data(), qsizetype(escaped.size()));
}

// Accepts what appendEscapedField can write: no bare TAB or line end, and each backslash followed
// by a second one or by t, r or n.
bool isEscapedField(QByteArrayView field)
{
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\r' || c == '\n' || c == '\t')
            return false;
        if (c == '\\') {
            if (i + 1 >= field.size())
                return false;
            // Steps over the escaped character, so that the second backslash of a pair is not
            // taken for the start of another escape.
            const char next = field[++i];
            if (next != '\\' && next != 't' && next != 'r' && next != 'n')
                return false;
        }
    }
    return true;
}

std::optional<QString> unescapeRecordField(QByteArrayView field)
{
    if (!isEscapedField(field))
        return std::nullopt;
    // Without a backslash the bytes are already the plain text, which spares the copy.
    if (!field.contains('\\'))
        return QString::fromUtf8(field);
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\') {
            // The check above ensures that a character follows and that it is one of the four, so
            // the default case is the doubled backslash. Working byte by byte cannot split a
            // character: in UTF-8 a backslash byte never occurs inside a longer sequence.
            switch (field[++i]) {
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            case 'n': c = '\n'; break;
            default: c = '\\';
            }
        }
        plain += c;
    }
    return QString::fromUtf8(plain);
}

QByteArray formatRecordTime(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    // The sign is taken off first, or both the hours and the minutes would carry a minus. An
    // offset of -12600 seconds gives 210 minutes, written -03:30.
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + (offset < 0 ? '-' : '+')
           + QByteArray::number(minutes / 60).rightJustified(2, '0') + ':'
           + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

// Returns seconds since the epoch in UTC. The length is checked first because the fixed positions
// read below depend on it.
std::optional<qint64> parseRecordTime(QByteArrayView text)
{
    // yyyy-MM-ddTHH:mm:ss then Z or +hh:mm / -hh:mm
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // The lower bounds also catch the -1 of digitsAt. Second 60 is let through for leap seconds
    // and counts as the first second of the next minute. Day 31 passes in every month, so
    // 2026-02-31 comes out as 3 March.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    int offset = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z')
            return std::nullopt;
    } else {
        const char sign = text[19];
        const int offsetHours = digitsAt(text, 20, 2);
        const int offsetMinutes = digitsAt(text, 23, 2);
        if ((sign != '+' && sign != '-') || text[22] != ':' || offsetHours < 0 || offsetHours > 18
            || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (sign == '-' ? -1 : 1);
    }
    // Local time is ahead of UTC by the offset, hence the subtraction: 1970-01-01T09:00:00+09:00
    // gives 32400 - 32400 = 0.
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

// The line has no line end; the caller adds it.
QByteArray recordLine(const RecordedAnswer& answer)
{
    QByteArray line = formatRecordTime(answer.time);
    switch (answer.direction) {
    case AnswerDirection::EnglishToJapanese: line += "\tEJ\t"; break;
    case AnswerDirection::JapaneseToEnglish: line += "\tJE\t"; break;
    case AnswerDirection::Listening: line += "\tLE\t"; break;
    }
    line += escapeRecordField(answer.english);
    line += '\t';
    line += escapeRecordField(answer.japanese);
    line += '\t';
    line += escapeRecordField(answer.typed);
    // Overruled is tested first, so it is written whatever the right flag says.
    line += answer.overruled ? "\toverruled" : answer.right ? "\tright" : "\twrong";
    return line;
}

// The text fields are handed back still escaped, which is the form the record's keys use.
std::optional<RecordLineFields> splitRecordLine(QByteArrayView line)
{
    // Allows for files with CRLF line ends. A carriage return that belongs to a text is escaped,
    // so this one cannot be part of a field.
    if (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView fields[6];
    qsizetype start = 0;
    for (int i = 0; i < 6; ++i) {
        // The first five fields must each end at a TAB and the sixth takes the rest, so a line
        // with fewer than five TABs is refused. Empty text fields are accepted.
        const qsizetype end = i < 5 ? line.indexOf('\t', start) : line.size();
        if (end < 0)
            return std::nullopt;
        fields[i] = line.sliced(start, end - start);
        start = end + 1;
    }
    if (fields[5].contains('\t'))
        return std::nullopt;
    const std::optional<qint64> time = parseRecordTime(fields[0]);
    const std::optional<AnswerDirection> direction = directionOf(fields[1]);
    const std::optional<Outcome> outcome = outcomeOf(fields[5]);
    if (!time || !direction || !outcome || !isEscapedField(fields[2]) || !isEscapedField(fields[3])
        || !isEscapedField(fields[4]))
        return std::nullopt;
    // The offset the time was written with: its last six characters ("+09:00"), or none
    // for "Z" (parseRecordTime checked them).
    const QByteArrayView timeText = fields[0];
    const int utcOffset = timeText.size() == 20 ? 0
                                                : (digitsAt(timeText, 20, 2) * 3600 + digitsAt(timeText, 23, 2) * 60)
                                                      * (timeText[19] == '-' ? -1 : 1);
    return RecordLineFields{*time,     utcOffset,      *direction,        fields[2],
                            fields[3], fields[4], outcome->right, outcome->overruled};
}

// Stricter than splitRecordLine.
bool isRecordLine(QByteArrayView line)
{
    const qsizetype timeEnd = line.indexOf('\t');
    if (timeEnd < 0)
        return false;
    const std::optional<RecordLineFields> fields = splitRecordLine(line);
    if (!fields)
        return false;
    // The day must exist: "2026-02-31" passes the field's form.
    const QByteArrayView time = line.first(timeEnd);
    const QDate day(digitsAt(time, 0, 4), digitsAt(time, 5, 2), digitsAt(time, 8, 2));
    return day.isValid();
}

std::optional<RecordedAnswer> parseRecordLine(QByteArrayView line)
{
    const std::optional<RecordLineFields> fields = splitRecordLine(line);
    if (!fields)
        return std::nullopt;
    RecordedAnswer answer;
    // Keeps the offset as written, so that formatting the answer again gives the same local time;
    // a time written with Z comes back with +00:00.
    answer.time = QDateTime::fromSecsSinceEpoch(fields->time, Qt::OffsetFromUTC, fields->utcOffset);
    answer.direction = fields->direction;
    // These three can be dereferenced without a test because splitRecordLine has already put the
    // fields through isEscapedField, the one check that makes unescapeRecordField fail.
    answer.english = *unescapeRecordField(fields->english);
    answer.japanese = *unescapeRecordField(fields->japanese);
    answer.typed = *unescapeRecordField(fields->typed);
    answer.right = fields->right;
    answer.overruled = fields->overruled;
    return answer;
}

QString recordPathFor(const QString& wordBookPath)
{
    const QFileInfo info(wordBookPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is replaced: a.b.txt becomes a.b.record. A name whose only dot comes
    // first, such as .words, is kept whole and becomes .words.record. The record lies in the word
    // book's folder.
    const QString base = dot > 0 ? name.first(dot) : name;
    return info.dir().filePath(base + QStringLiteral(".record"));
}
