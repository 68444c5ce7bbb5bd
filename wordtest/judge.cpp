/*
 * Turns a typed answer into the verdict to show and words the final score. judge() leaves the
 * comparison to judgeAnswerText() and picks the message; the difference is worked out just for a
 * wrong answer that is not empty.
 */
#include "wordtest/judge.h"

namespace {
bool isControlOrSpace(QChar c)
{
    return c.unicode() <= 0x20;
}
}

QString trimControlAndSpace(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isControlOrSpace(text.at(begin)))
        ++begin;
    while (end > begin && isControlOrSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

Verdict judge(const QString& typed, const QString& expected, const JudgingRules& rules)
{
    const Judgement judgement = judgeAnswerText(typed, expected, rules);
    if (judgement.right)
        return {QStringLiteral(" 正解です！"), true, judgement.madeRightBy, {}};
    // This looks at the untrimmed text, so a wrong answer of spaces alone takes the branch below.
    if (typed.isEmpty())
        return {QStringLiteral(" 正解は [ ") + expected + QStringLiteral(" ]"), false, {}, {}};
    return {QStringLiteral(" 残念！ 正解は [ ") + expected + QStringLiteral(" ]"), false, {},
            answerDiff(typed, expected)};
}

int score(int correct, int questions)
{
    // 2 right of 3 gives 200 / 3 = 66; the test keeps zero questions from dividing by zero.
    return questions > 0 ? correct * 100 / questions : 0;
}

QString resultLine(int correct, int questions)
{
    return QString::number(correct) + QStringLiteral(" 問正解 ") + QLatin1Char(' ')
           + QString::number(score(correct, questions)) + QStringLiteral(" 点です。");
}

