// Merging another machine's version of a large word book into the editor's: the
// three-way line merge of a word book of 1,000,000 lines (or the size given), where
// each side added and removed a thousand lines since the last read.
#include "bench/benchsupport.h"
#include "wordbook/linemerge.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lineCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    const int changes = 1000;
    const QStringList base = bench::makeWordBook(lineCount);
    QStringList ours = base;
    QStringList theirs = base;
    for (int i = 0; i < changes; ++i) {
        ours[i * 7] = QStringLiteral("typed%1_ここで").arg(i);
        theirs.removeAt(lineCount - 1 - i * 5);
        theirs.append(QStringLiteral("arrived%1_よそで").arg(i));
    }
    const std::vector<QStringView> baseViews = viewsOf(base);
    const std::vector<QStringView> ourViews = viewsOf(ours);
    const std::vector<QStringView> theirViews = viewsOf(theirs);

    // The wall time, and the processor time (the same on an idle machine; on a busy one
    // the wall time also counts the waits for a processor).
    std::vector<double> times;
    std::vector<double> cpuTimes;
    LineMerge merge;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        const std::clock_t cpuStart = std::clock();
        clock.start();
        merge = mergeLines(baseViews, ourViews, theirViews);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpuTimes.push_back(double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    }
    const bench::Figures figures = bench::figuresOf(times);
    const bench::Figures cpu = bench::figuresOf(cpuTimes);
    std::printf("three-way merge of %d lines (%d lines changed on each side): median %.0f ms, worst %.0f ms "
                "(processor time: median %.0f ms, worst %.0f ms); %zu lines removed, %lld added; "
                "peak memory %lld KiB\n",
                lineCount, changes, figures.median, figures.worst, cpu.median, cpu.worst, merge.removedLines.size(),
                static_cast<long long>(merge.addedLines.size()), static_cast<long long>(bench::peakMemoryKiB()));
    return 0;
}
