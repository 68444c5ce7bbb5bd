#pragma once

#include <QString>
#include <optional>

struct WordTest;

// text without the leading and trailing characters U+0000 to U+0020 (the ASCII
// control characters and the space); the ideographic space stays.
QString trimControlAndSpace(const QString& text);

struct Verdict
{
    QString text;
    bool correct = false;
};

// Judges typed against expected: right when both, trimmed, are exactly equal, a
// character and the one whose CP932 bytes it shares counting as equal.
Verdict judge(const QString& typed, const QString& expected);

// Judges the answer to the current question and counts it when right, or keeps its
// pair among the missed pairs when wrong. A question is judged once: a second call
// gives no verdict and counts nothing.
std::optional<Verdict> judgeAnswer(WordTest& test, const QString& typed);

// The score out of 100: correct × 100 / questions, the remainder dropped.
int score(int correct, int questions);
// "N 問正解 " + " " + score + " 点です。"
QString resultLine(int correct, int questions);

// Ends the test with its result line; QuestionCount becomes 11.
QString finishTest(WordTest& test);
// Whether the result of the test is on show (finishTest has run).
bool isFinished(const WordTest& test);
// Whether a question waits for its answer: one is drawn, unjudged, before the result.
bool isAwaitingAnswer(const WordTest& test);
