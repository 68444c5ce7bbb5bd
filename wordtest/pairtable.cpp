#include "wordtest/pairtable.h"

#include "store/cp932.h"
#include "store/linemirror.h"
#include "store/wordbook.h"
#include "wordtest/wordtest.h"

#include <QTextDocument>

namespace {
void clearTable(WordTest& test, qsizetype lineCount)
{
    test.EngWords.clear();
    test.JapWords.clear();
    test.EngWords.reserve(lineCount);
    test.JapWords.reserve(lineCount);
    test.WordCount = 0;
}

// One pair for an entry line (the split rule of the word book: its first "_").
void addPair(WordTest& test, QStringView line)
{
    EntrySplit split = splitEntry(line);
    if (!split.isEntry)
        return;
    test.EngWords.push_back(std::move(split.english));
    test.JapWords.push_back(cutToCp932Bytes(split.japanese, japaneseHalfMaxBytes));
    ++test.WordCount;
}
}

void makePairTable(WordTest& test, const QStringList& lines)
{
    clearTable(test, lines.size());
    for (const QString& line : lines)
        addPair(test, line);
}

void makePairTable(WordTest& test, QTextDocument* wordBook)
{
    // The lines as the document's mirror holds them, a thousand to a piece: no line
    // is copied out of the document. Only the final empty block is no line, and it
    // holds no "_".
    const LineMirror& mirror = LineMirror::of(wordBook);
    clearTable(test, mirror.blockCount());
    for (const QString& chunk : mirror.chunks()) {
        for (const QStringView line : QStringView(chunk).tokenize(QLatin1Char('\n'), Qt::SkipEmptyParts))
            addPair(test, line);
    }
}
