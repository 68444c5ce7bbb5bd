#pragma once

#include "wordtest/wordtest.h"

#include <QString>

// text without the leading and trailing characters U+0000 to U+0020 (the ASCII
// control characters and the space); the ideographic space stays.
QString trimControlAndSpace(const QString& text);

// Judges typed against expected: right when both, trimmed, are exactly equal, a
// character and the one whose CP932 bytes it shares counting as equal, or when the
// rules turned on accept it (judgeAnswerText). A wrong verdict on something typed
// carries the difference of the two.
Verdict judge(const QString& typed, const QString& expected, const JudgingRules& rules = {});

// The score out of 100: correct × 100 / questions, the remainder dropped.
int score(int correct, int questions);
// "N 問正解 " + " " + score + " 点です。"
QString resultLine(int correct, int questions);

