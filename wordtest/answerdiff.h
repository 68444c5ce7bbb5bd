#pragma once

#include <QString>
#include <vector>

// A stretch of the typed answer set against the expected one.
struct DiffRun
{
    enum Kind {
        Same,     // typed as expected
        Extra,    // typed, not expected
        Missing,  // expected, not typed
    };
    Kind kind = Same;
    QString text;
    bool operator==(const DiffRun&) const = default;
};

// The typed answer against the expected one, character by character, both trimmed as
// for judging: the fewest characters marked extra or missing (a longest common
// subsequence), a character and the one whose CP932 bytes it shares counting as the
// same, a surrogate pair one character. Where both differ, the extra characters come
// before the missing ones. Neighbouring runs are of different kinds; the Same and
// Extra runs joined give the typed answer, the Same and Missing runs the expected
// one (Same runs as typed). Texts too long to compare character by character in
// reasonable time keep their common beginning and end, and the rest is one Extra
// and one Missing run.
std::vector<DiffRun> answerDiff(const QString& typed, const QString& expected);

// The runs read as text, for a screen reader and for anyone who cannot tell the
// marks apart: "あなたの答え「…」　正解「…」　余分な文字「…」　足りない文字「…」",
// the last two naming every extra and every missing run, "、" between runs, and
// left out when there are none.
QString diffDescription(const std::vector<DiffRun>& runs);
