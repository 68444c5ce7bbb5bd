#include "wordtest/pairtable.h"

#include "store/cp932.h"
#include "store/wordbook.h"
#include "wordtest/wordtest.h"

QString cutToCp932Bytes(const QString& text, int maxBytes)
{
    // No character takes more than two bytes per UTF-16 unit, so a short text fits.
    if (text.size() * 2 <= maxBytes)
        return text;

    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype width = text.at(end).isHighSurrogate() && end + 1 < text.size()
                                        && text.at(end + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(end, width);
        const qsizetype characterBytes = character.front().unicode() < 0x80 ? 1 : Cp932::byteLength(character);
        if (bytes + characterBytes > maxBytes)
            break;
        bytes += characterBytes;
        end += width;
    }
    return text.left(end);
}

void MakeWordTable(WordTest& test, const QStringList& lines)
{
    test.EngWords.clear();
    test.JapWords.clear();
    test.WordCount = 0;
    for (const QString& line : lines) {
        const EntrySplit entry = splitEntry(line);
        if (!entry.isEntry)
            continue;
        test.EngWords.push_back(entry.english);
        test.JapWords.push_back(cutToCp932Bytes(entry.japanese, japaneseHalfMaxBytes));
    }
    test.WordCount = int(test.EngWords.size());
}

void MakeWordTable(WordTest& test, QTextDocument* wordBook)
{
    MakeWordTable(test, WordBook(wordBook).lines());
}
