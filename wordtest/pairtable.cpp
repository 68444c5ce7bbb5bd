#include "wordtest/pairtable.h"

#include "store/cp932.h"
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
    // The document's text in one piece, its blocks separated by U+2029: far
    // quicker on a large word book than reading it block by block. Only the final
    // empty block is no line, and it holds no "_".
    const QString text = wordBook->toRawText();
    clearTable(test, wordBook->blockCount());
    for (const QStringView line : QStringView(text).tokenize(QChar(QChar::ParagraphSeparator)))
        addPair(test, line);
}
