#pragma once

#include <QStringList>

class QTextDocument;
class PairTable;
class WordTest;

// The longest Japanese half the pair table keeps, in CP932 bytes.
inline constexpr int japaneseHalfMaxBytes = 255;

// Rebuilds the pair table from the word book's lines: every line that holds "_"
// is one pair, split at its first "_", its Japanese half cut to 255 bytes.
void makePairTable(WordTest& test, const QStringList& lines);
// The same, from the lines of the editor's document.
void makePairTable(WordTest& test, QTextDocument* wordBook);
// The pair table of the editor's document.
PairTable pairTableOf(QTextDocument* wordBook);
