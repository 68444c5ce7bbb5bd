// Merging another machine's version of a large word book into the editor's: the
// three-way line merge of a word book of 1,000,000 lines (or the size given), where
// each side added and removed a thousand lines since the last read; then the whole
// merge as the file watch makes it when the file is replaced (read, parse, merge,
// apply to the editor's document), at once and in the background, with the time the
// window thread is kept from answering; then closing while that merge is under way.
#include "bench/benchsupport.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/linemerge.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbookfilewatch.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct WatchedMerge
{
    double wholeMs = 0;         // from the start to the merged document
    double windowThreadMs = 0;  // of that, the window thread's work
    double longestPauseMs = 0;  // the longest the window thread did not answer
    bool merged = false;
};

// One merge of theirs, arriving in the word book file, into a document holding ours,
// base being what the file held before; at once, as the save makes it, or in the
// background, as the watch makes it.
WatchedMerge watchedMerge(const QString& path, const QStringList& base, const QStringList& ours,
                          const QStringList& theirs, bool inBackground)
{
    saveWordBookFile(path, base);
    auto book = std::make_shared<WordBookDocument>();
    // The layout the editor gives the document it shows.
    book->document()->setDocumentLayout(new QPlainTextDocumentLayout(book->document()));
    book->replaceLines(ours);
    WordBookFileWatch watch(book, path);
    watch.setBase(LineTexts(base), WordBookFileWatch::stateOf(path));
    // Another machine's version replaces the file, and has settled.
    saveWordBookFile(path, theirs);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
            return {};
    }
    WatchedMerge result;
    QObject::connect(&watch, &WordBookFileWatch::changesMerged, [&result] { result.merged = true; });
    QElapsedTimer whole;
    whole.start();
    if (!inBackground) {
        watch.mergeChanges();
        result.wholeMs = result.windowThreadMs = result.longestPauseMs = double(whole.nsecsElapsed()) / 1e6;
        return result;
    }
    // The window thread's work: starting the merge, then each turn of the event loop
    // (the merge applied in one of them), which is all it does meanwhile.
    QElapsedTimer step;
    step.start();
    watch.mergeChangesInBackground();
    const auto count = [&result, &step] {
        const double ms = double(step.nsecsElapsed()) / 1e6;
        result.windowThreadMs += ms;
        result.longestPauseMs = std::max(result.longestPauseMs, ms);
    };
    count();
    while (!result.merged && whole.elapsed() < 120'000) {
        QThread::msleep(1);
        step.restart();
        QCoreApplication::processEvents();
        count();
    }
    result.wholeMs = double(whole.nsecsElapsed()) / 1e6;
    return result;
}

// The program closes while the watch computes a merge in the background, delayMs
// after it began: the time the window thread spends stopping and destroying the watch,
// and the time until the cancelled work has ended on its thread.
struct ClosedDuringMerge
{
    double windowThreadMs = 0;
    double workEndedMs = 0;
};

ClosedDuringMerge closeDuringMerge(const QString& path, const QStringList& base, const QStringList& ours,
                                   const QStringList& theirs, int delayMs)
{
    saveWordBookFile(path, base);
    auto book = std::make_shared<WordBookDocument>();
    book->replaceLines(ours);
    auto watch = std::make_unique<WordBookFileWatch>(book, path);
    watch->setBase(LineTexts(base), WordBookFileWatch::stateOf(path));
    saveWordBookFile(path, theirs);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
            return {};
    }
    watch->mergeChangesInBackground();
    QThread::msleep(static_cast<unsigned long>(delayMs));
    ClosedDuringMerge result;
    QElapsedTimer clock;
    clock.start();
    watch->stop();
    watch.reset();
    result.windowThreadMs = double(clock.nsecsElapsed()) / 1e6;
    QThreadPool::globalInstance()->waitForDone();
    result.workEndedMs = double(clock.nsecsElapsed()) / 1e6;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    // The same merge as the file watch makes it, the word book file replaced.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    for (const bool inBackground : {false, true}) {
        std::vector<double> wholeTimes;
        std::vector<double> windowTimes;
        std::vector<double> pauses;
        for (int run = 0; run < 3; ++run) {
            const WatchedMerge watched = watchedMerge(path, base, ours, theirs, inBackground);
            if (!watched.merged) {
                std::printf("the watched merge did not happen\n");
                return 1;
            }
            wholeTimes.push_back(watched.wholeMs);
            windowTimes.push_back(watched.windowThreadMs);
            pauses.push_back(watched.longestPauseMs);
        }
        const bench::Figures whole = bench::figuresOf(wholeTimes);
        const bench::Figures window = bench::figuresOf(windowTimes);
        const bench::Figures pause = bench::figuresOf(pauses);
        std::printf("watched merge of the replaced file (read, parse, merge, apply) %s: whole median %.0f ms, "
                    "worst %.0f ms; window thread busy median %.0f ms, worst %.0f ms; its longest pause "
                    "median %.0f ms, worst %.0f ms\n",
                    inBackground ? "in the background" : "at once on the window thread", whole.median, whole.worst,
                    window.median, window.worst, pause.median, pause.worst);
    }

    // Closing while that merge is under way: the merge is cancelled, not waited for.
    for (const int delayMs : {20, 100, 250}) {
        std::vector<double> windowTimes;
        std::vector<double> endTimes;
        for (int run = 0; run < 3; ++run) {
            const ClosedDuringMerge closed = closeDuringMerge(path, base, ours, theirs, delayMs);
            windowTimes.push_back(closed.windowThreadMs);
            endTimes.push_back(closed.workEndedMs);
        }
        const bench::Figures window = bench::figuresOf(windowTimes);
        const bench::Figures ended = bench::figuresOf(endTimes);
        std::printf("closing %d ms into the merge in the background: window thread median %.1f ms, worst %.1f ms; "
                    "the cancelled work ended after median %.1f ms, worst %.1f ms\n",
                    delayMs, window.median, window.worst, ended.median, ended.worst);
    }
    return 0;
}
