#pragma once

#include "wordtest/wordtest.h"

#include <QDate>
#include <QString>
#include <vector>

// The kinds of file the record's window writes pairs to, by the file's extension:
// ".tsv" TAB-separated, ".csv" comma-separated (RFC 4180), both UTF-8 with CR LF line
// ends; anything else a word book (RTF, the program's own format).
enum class ExportFormat { WordBook, Tsv, Csv };
ExportFormat exportFormatOf(const QString& path);

// The pairs as a table, one record a pair: English half, separator, Japanese half.
// A field holding the separator, a quote, CR, LF or TAB (in a comma-separated table
// also "_"), or beginning or ending with a space, or beginning with "{", is quoted,
// its quotes doubled: so that the list import reads the table back as the same
// pairs (a line break in a field comes back as a space, as a word book line holds
// none).
QByteArray pairTable(const std::vector<WordPair>& pairs, QChar separator);

// Writes the pairs to path in the format of its extension, atomically; a word book
// holds one "english_japanese" line a pair. Throws Error as saveWordBookFile does.
void exportPairs(const QString& path, const std::vector<WordPair>& pairs);

// The name an export suggests, without extension: the word book's name and the date,
// "mimi 2026-12-18".
QString suggestedExportName(const QString& wordBookName, const QDate& date);
