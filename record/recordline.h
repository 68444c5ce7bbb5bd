#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

// One line of the learning record: a judged answer. The record is UTF-8 text, one
// answer a line, its fields separated by TAB: the time (ISO 8601, local time with its
// offset, to the second), the direction ("EJ", "JE", or "LE": the English heard and
// typed in a listening test), the English half, the
// Japanese half, the typed answer and the outcome ("right", "wrong", or "overruled":
// the learner counted as right an answer judged wrong; its line follows the wrong
// one and takes its place, so that it counts as right). In the three
// text fields a backslash, TAB, CR and LF are written "\\", "\t", "\r", "\n".

enum class AnswerDirection : quint8 { EnglishToJapanese = 0, JapaneseToEnglish = 1, Listening = 2 };
inline constexpr std::size_t answerDirections = 3;

// The record file's first line.
inline constexpr char recordHeader[] = "# mimi record 1";

struct RecordedAnswer
{
    QDateTime time;
    AnswerDirection direction = AnswerDirection::EnglishToJapanese;
    QString english;
    QString japanese;
    QString typed;
    bool right = false;
    // The learner counted as right the answer judged wrong just before (right is
    // then true as well).
    bool overruled = false;
    bool operator==(const RecordedAnswer&) const = default;
};

// A line's fields as read, the text fields still escaped (views into the line).
struct RecordLineFields
{
    qint64 time = 0;  // seconds since the epoch
    int utcOffset = 0;  // seconds, as the time was written
    AnswerDirection direction = AnswerDirection::EnglishToJapanese;
    QByteArrayView english;
    QByteArrayView japanese;
    QByteArrayView typed;
    bool right = false;
    bool overruled = false;
};

// A text field as the record writes it: UTF-8 with the four escapes (a lone
// surrogate written as U+FFFD).
QByteArray escapeRecordField(QStringView text);
// The same, appended to out.
void appendEscapedField(std::string& out, QStringView text);
// The text of an escaped field; nothing for a field with a backslash before anything
// but "\", "t", "r", "n", or with a CR of its own.
std::optional<QString> unescapeRecordField(QByteArrayView field);
// Whether a field is one that escapeRecordField writes: then its bytes stand for
// exactly one text, and two fields compare as their texts do.
bool isEscapedField(QByteArrayView field);

// "2026-05-01T21:04:09+09:00": the local time with its offset from UTC.
QByteArray formatRecordTime(const QDateTime& time);
// Seconds since the epoch of a time written as formatRecordTime writes it (or ending
// in "Z"); nothing for anything else.
std::optional<qint64> parseRecordTime(QByteArrayView text);

// The line of an answer, without its line end.
QByteArray recordLine(const RecordedAnswer& answer);
// The fields of a line (a final CR is no part of it); nothing for a line that does
// not parse: another field count, time, direction or outcome, or a bad escape.
std::optional<RecordLineFields> splitRecordLine(QByteArrayView line);
// Whether a line (no line end; a final CR is no part of it) is one the record may take
// from another version of the record file: six fields, a time on a day that exists, a
// known direction ("EJ", "JE", or "LE" of a listening test) and outcome, the text
// fields escaped as the record writes them.
bool isRecordLine(QByteArrayView line);
// The answer of a line, its time with the offset it was written with.
std::optional<RecordedAnswer> parseRecordLine(QByteArrayView line);

// The record file of a word book: the same name with the extension ".record" in
// place of the word book's (mimi.ttk -> mimi.record), beside it.
QString recordPathFor(const QString& wordBookPath);
