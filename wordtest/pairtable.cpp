#include "wordtest/pairtable.h"

#include "store/cp932.h"
#include "wordtest/wordtest.h"

#include <QTextDocument>

QString cutToCp932Bytes(QStringView text, int maxBytes)
{
    // No character takes more than two bytes per UTF-16 unit, so a short text fits.
    if (text.size() * 2 <= maxBytes)
        return text.toString();

    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype width = text.at(end).isHighSurrogate() && end + 1 < text.size()
                                        && text.at(end + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = text.mid(end, width);
        const qsizetype characterBytes = character.front().unicode() < 0x80 ? 1 : Cp932::byteLength(character);
        if (bytes + characterBytes > maxBytes)
            break;
        bytes += characterBytes;
        end += width;
    }
    return text.left(end).toString();
}

namespace {
void clearTable(WordTest& test, qsizetype lineCount)
{
    test.EngWords.clear();
    test.JapWords.clear();
    test.EngWords.reserve(lineCount);
    test.JapWords.reserve(lineCount);
    test.WordCount = 0;
}

// Splits line at its first "_", the split rule of entry lines.
void addPair(WordTest& test, QStringView line)
{
    const qsizetype separator = line.indexOf(QLatin1Char('_'));
    if (separator < 0)
        return;
    test.EngWords.push_back(line.left(separator).toString());
    test.JapWords.push_back(cutToCp932Bytes(line.mid(separator + 1), japaneseHalfMaxBytes));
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
