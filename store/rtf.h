#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// Whether data is an RTF document: it begins with "{\rtf".
bool isRtf(QByteArrayView data);

// The lines of any RTF document, paragraph by paragraph; std::nullopt when data is
// not RTF. Never fails on damaged RTF: what could be read is returned.
// Every \par (and \line) ends a line; text after the last one is one more line.
// Safe on untrusted input: no recursion, memory in proportion to data.
std::optional<QStringList> readRtf(QByteArrayView data);
// The same lines handed to take as they are read, piece lines at a time (the last
// piece may hold fewer, or none), on the caller's thread; false (and nothing handed
// out) when data is not RTF.
bool readRtfInPieces(QByteArrayView data, qsizetype piece, const std::function<void(QStringList&&)>& take);

// An RTF document in code page 932 whose paragraphs are the lines. Characters CP932
// cannot hold are written as \uN with a '?' fallback. readRtf gives back exactly
// the lines (lines hold no CR or LF).
QByteArray writeRtf(const QStringList& lines);
// The same document handed to put in pieces of about a megabyte, in order, so that
// no buffer of the whole is made; writing stops when put gives false.
void writeRtf(const QStringList& lines, const std::function<bool(QByteArrayView piece)>& put);
// The same document for lines that lie elsewhere (views into a few large texts).
void writeRtfFromViews(const std::vector<QStringView>& lines, const std::function<bool(QByteArrayView piece)>& put);
// The same document for the first lineCount lines of text held in chunks, each line
// followed by "\n" (a line mirror's copy), without a copy of each line.
void writeRtf(const std::vector<QString>& chunks, qsizetype lineCount,
              const std::function<bool(QByteArrayView piece)>& put);
// Whether writeRtf(lines) is exactly data; stops at the first difference.
bool isWrittenAs(const QStringList& lines, QByteArrayView data);
// The same for the first lineCount lines of text held in chunks, each line followed by "\n".
bool isWrittenAs(const std::vector<QString>& chunks, qsizetype lineCount, QByteArrayView data);

// The characters of plain text. A byte-order mark decides (UTF-8, UTF-16 LE, UTF-16
// BE; the mark itself is no character); without one, data that is valid UTF-8 and
// holds at least one multi-byte sequence is UTF-8, and anything else code page 932.
// Bytes that are no character of the chosen encoding become U+FFFD, and never
// swallow a following CR or LF.
QString decodePlainText(QByteArrayView data);

// The lines of plain text, decoded by decodePlainText: CR LF, lone LF and lone CR each
// end a line; a final line end starts no further line; empty data has no lines.
QStringList readPlainText(QByteArrayView data);

// The lines of decoded plain text, by the line ends of readPlainText.
QStringList splitPlainLines(QStringView text);
