#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class WordBookDocument;
class WordTest;

// One pair of the pair table, as its two halves.
struct WordPair
{
    QString english;
    QString japanese;
    bool operator==(const WordPair&) const = default;
};

// The pairs a test draws from. It keeps where each entry line lies in the word book's
// text (shared, not copied) and splits a line only when its pair is asked for, so a
// table of a million pairs is made in one pass over the text.
class PairTable
{
public:
    int size() const { return int(m_lines.size()); }
    // Pair index, split at the line's first "_", its Japanese half cut to 255 CP932 bytes.
    WordPair pair(int index) const;
    // The same halves as views into the table's text, which they live as long as.
    std::pair<QStringView, QStringView> pairView(int index) const;
    void clear();
    // The texts the pairs are views of (shared with the word book's line mirror).
    const std::vector<QString>& texts() const { return m_texts; }
    // Adds each line of text (lines end with "\n") that holds "_"; text is kept, shared.
    void appendEntryLines(const QString& text);
    // Adds one pair as it is (its English half holds no "_").
    void append(const WordPair& pair);

private:
    struct Line
    {
        int text;          // index into m_texts
        qsizetype start;   // the line's first character
        qsizetype length;  // without its "\n"
    };
    std::vector<QString> m_texts;
    std::vector<Line> m_lines;
};

// The longest Japanese half the pair table keeps, in CP932 bytes.
inline constexpr int japaneseHalfMaxBytes = 255;

// Rebuilds the pair table from the word book's lines: every line that holds "_"
// is one pair, split at its first "_", its Japanese half cut to 255 bytes.
void makePairTable(WordTest& test, const QStringList& lines);
// The same, from the lines of the word book's document.
void makePairTable(WordTest& test, const WordBookDocument& wordBook);
// The pair table of the word book's document.
PairTable pairTableOf(const WordBookDocument& wordBook);
