#pragma once

#include <QString>

#include <utility>
#include <vector>

// A stretch of the typed answer set against the expected one.
struct DiffRun
{
    enum Kind {
        Same,       // typed as expected
        Extra,      // typed, not expected
        Missing,    // expected, not typed
        OtherForm,  // typed as expected but in another width or case
    };
    // How the typed characters of an OtherForm run differ from the expected ones.
    enum Form : unsigned {
        FullWidth = 1,  // typed full-width (Ａ for A, カ for ｶ, the ideographic space)
        HalfWidth = 2,  // typed half-width (A for Ａ, ｶ for カ)
        UpperCase = 4,  // typed upper case
        LowerCase = 8,  // typed lower case
    };
    DiffRun() = default;
    DiffRun(Kind runKind, QString runText, QString expectedText = {}, unsigned runForms = 0)
        : kind(runKind), text(std::move(runText)), expected(std::move(expectedText)), forms(runForms)
    {
    }

    Kind kind = Same;
    QString text;        // as typed; a Missing run's as expected
    QString expected;    // an OtherForm run's expected characters
    unsigned forms = 0;  // an OtherForm run's Form flags
    bool operator==(const DiffRun&) const = default;
};

// The typed answer against the expected one, character by character, both trimmed as
// for judging: the fewest characters marked extra or missing (a longest common
// subsequence), a character and the one whose CP932 bytes it shares counting as the
// same, a surrogate pair one character. Characters that differ only in width or case
// pair up as OtherForm runs, each of one kind of difference. Where both differ, the
// extra characters come before the missing ones. Neighbouring runs differ in kind or
// form; the Same, Extra and OtherForm runs joined give the typed answer, the Same,
// Missing and OtherForm runs (their expected characters) the expected one (Same runs
// as typed). Texts too long to compare character by character in reasonable time
// keep their common beginning and end, and the rest is one Extra and one Missing run.
std::vector<DiffRun> answerDiff(const QString& typed, const QString& expected);

// The short tag of an OtherForm run's forms: "全角", "半角", "大文字", "小文字", or
// a width and a case joined by "・" ("全角・大文字").
QString formTag(unsigned forms);

// The runs read as text, for a screen reader and for anyone who cannot tell the
// marks apart: "あなたの答え「…」　正解「…」　余分な文字「…」　足りない文字「…」
// 　形の違う文字「…」は全角", the last three naming every extra, missing and
// other-form run, "、" between runs, and left out when there are none.
QString diffDescription(const std::vector<DiffRun>& runs);
