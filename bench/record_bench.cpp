// The learning record at scale: a record of 1,000,000 answers over a word book of
// 100,000 pairs. Prints the time to open the record's window (reading the record on
// the first opening, and again with it read), the start of a test with the weighted
// draw, one answer appended, and the memory the record takes.
//
//   record_bench [answers] [pairs]
#include "bench/benchsupport.h"
#include "platform/fonts.h"
#include "record/learningrecord.h"
#include "recordwindow/bookrecord.h"
#include "recordwindow/recordwindow.h"
#include "wordbook/wordbookdocument.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"

#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <ctime>
#include <random>

namespace {
// Nanoseconds keep the fraction of a millisecond: 1,234,567 ns gives 1.234567 ms, where elapsed()
// would give 1.
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of the calling thread in milliseconds: what a step costs, apart from
// the time other programs on a busy machine take from it.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Tests of ten distinct pairs, one every few minutes over the last year, seven in ten
// answers right.
void writeRecord(const QString& path, const QStringList& lines, int answers)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray(recordHeader) + '\n');
    // The fixed seed gives the same directions, pairs and right or wrong answers for the same
    // arguments; only the times move with the clock.
    std::mt19937 random(20261218);
    const QDateTime now = QDateTime::currentDateTime();
    // Only whole tests are written: 25 answers give 2 tests, so 20 lines.
    const int tests = answers / 10;
    // The 64-bit type matters for span * test below, which reaches about 3.15e12 at the default
    // size.
    const qint64 span = 365LL * 86400;
    QByteArray buffer;
    for (int test = 0; test < tests; ++test) {
        // Multiplying before dividing keeps the tests evenly spread. With 100,000 tests, test 0
        // starts 31,536,000 s ago and test 99,999 starts 316 s ago, so the start times go up
        // through the file.
        const QDateTime start = now.addSecs(-span + span * test / tests);
        const AnswerDirection direction = random() % 2 ? AnswerDirection::EnglishToJapanese : AnswerDirection::JapaneseToEnglish;
        std::vector<int> pairs;
        // A pair already drawn for this test is thrown away and drawn again, so lines must hold at
        // least ten entries for the loop to end.
        while (pairs.size() < 10) {
            const int pair = int(random() % std::uint32_t(lines.size()));
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
                pairs.push_back(pair);
        }
        for (int q = 0; q < 10; ++q) {
            const QString& line = lines[pairs[std::size_t(q)]];
            // The first underscore parts the English from the Japanese. Each line needs one, since
            // first() and sliced() below take the position as it is.
            const qsizetype split = line.indexOf(QLatin1Char('_'));
            const bool right = random() % 10 < 7;
            const QString english = line.first(split);
            const QString japanese = line.sliced(split + 1);
            const QString& expected = direction == AnswerDirection::EnglishToJapanese ? japanese : english;
            // Answers are 8 s apart, so a test lasts 72 s. At the default size that is well inside
            // the 315 s between two tests, and the answers stay in order of time.
            buffer += recordLine({start.addSecs(q * 8), direction, english, japanese,
                                  right ? expected : QStringLiteral("x"), right});
            buffer += '\n';
        }
        // Checked after each whole test, this keeps the buffer near 4 MiB instead of holding the
        // whole record in memory.
        if (buffer.size() > 4 * 1024 * 1024) {
            file.write(buffer);
            buffer.clear();
        }
    }
    // Writes what has gathered since the last full buffer; a small record is written here in one
    // piece.
    file.write(buffer);
}
}

// The measurements build on each other: the first opening must come before the repeated ones, and
// the appends use the pair table left by the last test start.
int main(int argc, char** argv)
{
    // The platform must be chosen before QApplication is constructed, which loads the platform
    // plugin. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    const int answers = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int pairCount = argc > 2 ? std::atoi(argv[2]) : 100'000;

    QTemporaryDir folder;
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    const QStringList lines = bench::makeWordBook(pairCount);
    writeRecord(recordPath, lines, answers);
    WordBookDocument book;
    // The same lines were used to write the record, so its answers belong to pairs of this book.
    book.document()->setPlainText(lines.join(QLatin1Char('\n')));
    std::printf("record: %d answers (%.1f MB) over a word book of %d pairs\n", answers,
                double(QFileInfo(recordPath).size()) / 1e6, pairCount);

    RecordWindow window;
    window.resize(900, 640);
    LearningRecord record(recordPath);
    // Taken after the window and the record object are constructed, so the growth printed at the
    // end leaves out their construction.
    const qint64 before = bench::residentMemoryKiB();
    // The phases of an opening: reading, the pair table, the figures, the window.
    std::vector<double> phases;
    double cpuMs = 0;  // of the last opening: on a loaded machine the wall time is more
    // One timer runs through the whole opening, so phases holds running totals, not lengths. It is
    // cleared at each call and describes the latest opening only.
    auto openWindow = [&] {
        phases.clear();
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        record.read();
        phases.push_back(msSince(timer));
        PairTable pairs = pairTableOf(book);
        phases.push_back(msSince(timer));
        RecordFigures figures = bookFigures(record, pairs);
        phases.push_back(msSince(timer));
        // A single reading of the clock, so that the seconds and the UTC offset belong to the same
        // moment.
        const QDateTime now = QDateTime::currentDateTime();
        // Both tables are moved into the window, so bookFigures has to read pairs before this line
        // and neither may be used after it.
        window.setFigures(std::move(pairs), std::move(figures), now.toSecsSinceEpoch(), now.offsetFromUtc());
        phases.push_back(msSince(timer));
        window.show();
        // repaint() paints at once, and processEvents() then handles what showing the window has
        // queued, so both count in the last phase.
        window.repaint();
        QCoreApplication::processEvents();
        const double ms = msSince(timer);
        phases.push_back(ms);
        cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        // Hidden after the time is taken, so hiding is not measured and the next call has to show
        // the window again.
        window.hide();
        return ms;
    };
    // Turns the running totals into lengths: totals of 400, 450 and 600 ms print as read 400, pair
    // table 50 and figures 150.
    auto printPhases = [&] {
        std::printf("  (read %.0f, pair table %.0f, figures %.0f, window filled %.0f, shown and painted %.0f ms; "
                    "CPU time of the process %.0f ms)\n",
                    phases[0], phases[1] - phases[0], phases[2] - phases[1], phases[3] - phases[2],
                    phases[4] - phases[3], cpuMs);
    };
    const double firstOpen = openWindow();
    std::printf("window open, record read on the way: %.0f ms (the program reads it on a thread of its own at "
                "start)\n",
                firstOpen);
    // Has to come before the loop below, whose openings overwrite phases and cpuMs.
    printPhases();
    const qint64 afterRead = bench::residentMemoryKiB();
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i)
        opens.push_back(openWindow());
    std::printf("window open, record read:            %.0f ms median, %.0f ms worst (target <= 300 ms)\n", bench::figuresOf(opens).median,
                bench::figuresOf(opens).worst);
    // These are the phases of the fifth repeated opening, not of the median one.
    printPhases();

    WordTest test;
    std::vector<double> starts;
    std::vector<double> startsCpu;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        makePairTable(test, book);
        // The draw is weighted over the test's own pair table, so the table must be built first,
        // and the source set before the first question is drawn.
        test.setRandomSource(weightedDrawOf(record, test.pairs(), Direction::EnglishToJapanese,
                                            QDateTime::currentSecsSinceEpoch()));
        test.start();
        nextQuestion(test, Direction::EnglishToJapanese);
        starts.push_back(msSince(timer));
        startsCpu.push_back(threadCpuMs() - cpuStart);
    }
    std::printf("test start with the weighted draw:   %.1f ms median, %.1f ms worst (target <= 100 ms); "
                "CPU time %.1f ms median, %.1f ms worst\n",
                bench::figuresOf(starts).median, bench::figuresOf(starts).worst, bench::figuresOf(startsCpu).median,
                bench::figuresOf(startsCpu).worst);

    std::vector<double> appends;
    std::vector<double> appendsCpu;
    for (int i = 0; i < 1000; ++i) {
        // The remainder goes round the table again when it has fewer than 1000 pairs: with 300
        // pairs, i = 750 takes pair 150. The table must not be empty.
        const WordPair pair = test.pairs().pair(i % test.pairs().size());
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        // The answer given is the pair's own Japanese, marked as right.
        record.append(recordedAnswer({pair, Direction::EnglishToJapanese, pair.japanese, true},
                                     QDateTime::currentDateTime()));
        appends.push_back(msSince(timer));
        appendsCpu.push_back(threadCpuMs() - cpuStart);
    }
    QElapsedTimer syncTimer;
    syncTimer.start();
    // Called once after the thousand appends, so none of their times includes it.
    record.sync();
    std::printf("one answer appended:                 %.3f ms median, %.3f ms worst of 1000 (target <= 1 ms); "
                "flush to disk at the test's end %.1f ms\n",
                bench::figuresOf(appends).median, bench::figuresOf(appends).worst, msSince(syncTimer));
    std::printf("  (CPU time of an append: %.3f ms median, %.3f ms worst)\n", bench::figuresOf(appendsCpu).median,
                bench::figuresOf(appendsCpu).worst);

    std::printf("record's memory: %.1f MB counted, %.1f MB resident growth over the first opening: record, figures and window (target <= 100 MB)\n",
                double(record.memoryUse()) / 1e6, double(afterRead - before) / 1024.0);
    std::printf("peak memory of the process: %lld MB\n", bench::peakMemoryKiB() / 1024);
    return 0;
}
