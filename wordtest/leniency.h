#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The lenient rules of judging a typed answer. Each is off unless the learner turns
// it on; with all of them off an answer is right only when it equals the expected
// answer, both trimmed, character for character (a character and the one whose CP932
// bytes it shares counting as one).
struct JudgingRules
{
    // Upper and lower case are one (ASCII, full-width Latin and other cased letters).
    bool ignoreCase = false;
    // Full-width and half-width forms are one (Latin letters, digits, ASCII
    // punctuation, half-width katakana); the ideographic space is a space.
    bool ignoreWidth = false;
    // Hiragana and katakana are one.
    bool kanaAsOne = false;
    // An expected answer holding "／", "/", "；", ";", "、" or "," outside brackets is
    // also met by any one of its parts, each trimmed.
    bool alternatives = false;
    // Text in "( )" or "（ ）" of the expected answer may be typed, with or without its
    // brackets, or left out.
    bool optionalParts = false;

    bool any() const { return ignoreCase || ignoreWidth || kanaAsOne || alternatives || optionalParts; }
    bool operator==(const JudgingRules&) const = default;
};

// Every rule on.
JudgingRules allJudgingRules();

struct Judgement
{
    bool right = false;
    // The rules without which the answer would not be right: none when it is right as
    // typed (or wrong). Each of them is needed: without any one of them, the others
    // on, the answer is wrong.
    JudgingRules madeRightBy;
};

// Judges typed against expected under rules. Both are trimmed of leading and
// trailing characters U+0000 to U+0020 first. An answer that is empty once trimmed is
// right only when the expected answer is empty once trimmed: no rule turns nothing
// into a right answer.
Judgement judgeAnswerText(const QString& typed, const QString& expected, const JudgingRules& rules);

// What the learner is told about the rules that made an answer right: one sentence a
// rule, in the order of the fields; empty when none.
QString leniencyNote(const JudgingRules& madeRightBy);
// The same sentences, each as its phrases: the places where a line may break
// (Japanese has no spaces between words).
std::vector<QStringList> leniencyNotePhrases(const JudgingRules& madeRightBy);
