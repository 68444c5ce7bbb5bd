#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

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
