#include "wordtest/judge.h"

#include "wordtest/wordtest.h"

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

Verdict judge(const QString& typed, const QString& expected)
{
    if (trimControlAndSpace(typed) == trimControlAndSpace(expected))
        return {QStringLiteral(" 正解です！"), true};
    if (typed.isEmpty())
        return {QStringLiteral(" 正解は [ ") + expected + QStringLiteral(" ]"), false};
    return {QStringLiteral(" 残念！ 正解は [ ") + expected + QStringLiteral(" ]"), false};
}

std::optional<Verdict> judgeAnswer(WordTest& test, const QString& typed)
{
    if (test.questionJudged)
        return std::nullopt;
    test.questionJudged = true;
    Verdict verdict = judge(typed, test.Answer);
    if (verdict.correct)
        ++test.CorrectCount;
    return verdict;
}

int score(int correct, int questions)
{
    return questions > 0 ? correct * 100 / questions : 0;
}

QString resultLine(int correct, int questions)
{
    return QString::number(correct) + QStringLiteral(" 問正解 ") + QLatin1Char(' ')
           + QString::number(score(correct, questions)) + QStringLiteral(" 点です。");
}

QString finishTest(WordTest& test)
{
    const QString line = resultLine(test.CorrectCount, test.QuestionCount);
    test.QuestionCount = 11;
    return line;
}
