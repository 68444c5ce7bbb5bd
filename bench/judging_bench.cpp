// Judging one answer to a pair whose expected half fills the 255 CP932 bytes a stored
// Japanese half may hold, with every lenient rule on, and the character diff shown
// after a wrong verdict.
#include "formats/cp932.h"
#include "wordtest/answerdiff.h"
#include "wordtest/leniency.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int calls = 2000;
constexpr int runs = 7;

// Alternatives with optional parts, half-width katakana and letters, cut to 255 bytes.
QString expectedHalf()
{
    QString text;
    const QString parts[] = {
        QStringLiteral("（〜を）走らせる"), QStringLiteral("ｹｲｴｲする"), QStringLiteral("(会社を)運営する"),
        QStringLiteral("Manage"),           QStringLiteral("とりしきる"), QStringLiteral("（人を）うまく扱う"),
    };
    for (int i = 0; Cp932::encode(text).size() < 255; ++i)
        text += (i ? QStringLiteral("／") : QString()) + parts[i % 6];
    while (Cp932::encode(text).size() > 255)
        text.chop(1);
    return text;
}

// Wall time, and the processor time of this program, which other programs on a busy
// machine disturb less; both per call.
void report(const char* what, const std::function<void()>& call)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        const std::clock_t cpuStart = std::clock();
        timer.start();
        for (int i = 0; i < calls; ++i)
            call();
        wall.push_back(double(timer.nsecsElapsed()) / 1e3 / calls);
        cpu.push_back(double(std::clock() - cpuStart) * 1e6 / CLOCKS_PER_SEC / calls);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-58s wall median %8.2f us (min %8.2f)   cpu median %8.2f us (min %8.2f)\n", what, wall[runs / 2],
                wall.front(), cpu[runs / 2], cpu.front());
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString expected = expectedHalf();
    std::printf("expected half: %lld characters, %lld CP932 bytes; %d calls a run, %d runs\n",
                qlonglong(expected.size()), qlonglong(Cp932::encode(expected).size()), calls, runs);

    const JudgingRules every = allJudgingRules();
    const struct
    {
        const char* what;
        QString typed;
    } answers[] = {
        {"every rule, right as typed", expected},
        {"every rule, right by rules (the note's rules found)", QStringLiteral("うまく扱う")},
        {"every rule, wrong (same length, last character differs)", QString(expected).replace(expected.size() - 1, 1, u'x')},
        {"every rule, wrong (nothing alike)", QStringLiteral("まったく違う答え")},
    };
    bool sink = false;
    for (const auto& answer : answers) {
        std::printf("  %s: %s\n", answer.what, judgeAnswerText(answer.typed, expected, every).right ? "right" : "wrong");
        report(answer.what, [&] { sink ^= judgeAnswerText(answer.typed, expected, every).right; });
    }
    report("every rule off, wrong", [&] { sink ^= judgeAnswerText(answers[2].typed, expected, {}).right; });
    std::size_t runsMade = 0;
    report("character diff of a wrong answer against the whole half",
           [&] { runsMade += answerDiff(QStringLiteral("うまく扱う"), expected).size(); });
    std::printf("(%d %zu)\n", int(sink), runsMade % 2);
    return 0;
}
