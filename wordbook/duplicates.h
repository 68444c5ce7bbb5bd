#pragma once

#include "formats/linetexts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// Words that already stand in the word book. Two texts are the same word when they
// are the same as the test's judging compares with its case and width rules on:
// trimmed of characters U+0000 to U+0020, upper and lower case one, full-width and
// half-width forms one (the ideographic space a space), and a character one with the
// character whose CP932 bytes it shares.
QString comparableText(QStringView text);

// How a line stands to the word book: new, the same line (both halves the same),
// or the same English half with another meaning.
enum class Sameness { New, Same, OtherMeaning };

// The word book's lines by their English half (a line without "_" is all English).
class WordBookWords
{
public:
    WordBookWords() = default;
    explicit WordBookWords(const LineTexts& lines);

    // The number of the first line whose English half is english; -1 for none.
    int lineOfEnglish(QStringView english) const;
    Sameness sameness(QStringView line) const;
    // Takes line in as the next line of the word book.
    void add(QStringView line);

private:
    // Comparable English half → the comparable lines with it and the first line's number.
    struct Word
    {
        int firstLine = -1;
        QStringList lines;
    };
    QHash<QString, Word> m_words;
    int m_lineCount = 0;
};

// The number of the first of lines whose English half is english; -1 for none. One
// pass over the lines, without an index: for a single look-up in a large word book.
int findLineOfEnglish(const LineTexts& lines, QStringView english);

// What an import brings: the lines to add (new ones and those with another meaning),
// how many were left out as the same, and the English of those with another meaning.
struct ImportedLines
{
    QStringList added;
    int same = 0;
    QStringList otherMeaning;
};

// Sorts imported against the word book's lines: a line the same as one there, or as
// an earlier line of the import, is left out.
ImportedLines sortImportedLines(const LineTexts& wordBook, const QStringList& imported);

// The notice after an import: "N 語を追加しました。", and in brackets the lines left
// out and those added with another meaning (at most ten named), when there are any.
QString importNotice(const ImportedLines& lines);
