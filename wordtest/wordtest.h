#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

// Returns an integer from 0 to count - 1, every value equally likely.
using RandomSource = std::function<int(int count)>;

// Seeds a generator from the high-resolution clock, then draws from 0 to count - 1.
int clockSeededDraw(int count);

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
    void clear();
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

// The state of the vocabulary test: the pair table and the running test.
struct WordTest
{
    // Pair table: pairs.pair(i) for i below WordCount (the table's size).
    PairTable pairs;
    int WordCount = 0;

    // Running test: questions drawn so far (11 once the result is shown), answers
    // judged right, the pair index of each question, the expected answer of the
    // current question.
    int QuestionCount = 0;
    int CorrectCount = 0;
    std::array<int, 10> AskedIndex{};
    QString Answer;

    // Whether the current question has had its one judgement.
    bool questionJudged = false;
    // How many questions the running test asks: ten, or the number of pairs a
    // practice of missed pairs asks.
    int questionsInTest = 10;
    // The pairs answered wrong in the running test (or the last one), in the order
    // they were asked.
    std::vector<WordPair> missedPairs;
    // Where the draw takes its numbers; tests put a deterministic source here.
    RandomSource randomSource = clockSeededDraw;
};
