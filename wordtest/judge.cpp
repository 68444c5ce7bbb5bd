#include "wordtest/judge.h"

namespace {
bool isControlOrSpace(QChar c)
{
    return c.unicode() <= 0x20;
}
}

namespace {
// Characters that CP932 writes with the bytes of another character: a word book
// made on Windows holds the second (FULLWIDTH TILDE for the wave dash, ...), while
// an input method here may type the first. Answers compare as their CP932 bytes
// would, so both are the same answer; characters CP932 cannot hold stay distinct.
char16_t cp932Partner(char16_t c)
{
    switch (c) {
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00A5: return 0x005C;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;
    case 0x2016: return 0x2225;
    case 0x203E: return 0x007E;
    case 0x2212: return 0xFF0D;
    case 0x301C: return 0xFF5E;
    default: return c;
    }
}

bool sameAnswer(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (cp932Partner(a[i].unicode()) != cp932Partner(b[i].unicode()))
            return false;
    }
    return true;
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
    if (sameAnswer(trimControlAndSpace(typed), trimControlAndSpace(expected)))
        return {QStringLiteral(" 正解です！"), true};
    if (typed.isEmpty())
        return {QStringLiteral(" 正解は [ ") + expected + QStringLiteral(" ]"), false};
    return {QStringLiteral(" 残念！ 正解は [ ") + expected + QStringLiteral(" ]"), false};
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

