// The memory model at scale: a record of 1,000,000 answers over a word book of
// 100,000 pairs. Prints the record's read as the program does it today, the memory
// states of every item on top of it, `mimi --memory` (in this process: the word book
// read, the record read, the table made), and the fit of the parameters to 100,000
// and to 1,000,000 answers.
//
//   memory_bench [answers] [pairs]
#include "app/memorycommands.h"
#include "bench/benchsupport.h"
#include "learnerfiles/filelocations.h"
#include "learnerfiles/wordbookfile.h"
#include "record/itemanswers.h"
#include "record/learningrecord.h"
#include "study/memoryfit.h"
#include "study/memorystates.h"
#include "study/reviewsettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <ctime>
#include <random>

namespace {
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process in milliseconds (all its threads): what a step
// costs, apart from the time other programs on a busy machine take from it.
double processCpuMs()
{
    // Multiplying by 1000.0 first makes the sum floating point, so fractions of a millisecond
    // survive; where CLOCKS_PER_SEC is 1,000,000, 2,500 ticks give 2.5 ms.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// Tests of ten distinct pairs, one every few minutes over the last year, each in one
// direction, seven in ten answers right (as record_bench writes them).
void writeRecord(const QString& path, const QStringList& lines, int answers)
{
    // Needs at least ten distinct lines, each with a '_' in it: the draw below ends only at ten
    // different pairs, and the split needs a position to cut at.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray(recordHeader) + '\n');
    // A fixed seed gives the same pairs, directions and right or wrong answers on each run with
    // the same sizes; only the times of the answers move with the clock.
    std::mt19937 random(20261218);
    const QDateTime now = QDateTime::currentDateTime();
    // Whole tests only: 1,005 answers asked for become 100 tests, so 1,000 lines. Below ten there
    // are no tests, and the division by tests in the loop is not reached.
    const int tests = answers / 10;
    // 64 bits, because span * test reaches about 3.15e12 in a record of 1,000,000 answers.
    const qint64 span = 365LL * 86400;
    QByteArray buffer;
    for (int test = 0; test < tests; ++test) {
        // Multiplying before dividing spreads the starts evenly and in rising order. With 100,000
        // tests they lie about 315 s apart, so the ten answers of a test, 72 s from first to last,
        // end before the next test starts.
        const QDateTime start = now.addSecs(-span + span * test / tests);
        const AnswerDirection direction =
            random() % 2 ? AnswerDirection::EnglishToJapanese : AnswerDirection::JapaneseToEnglish;
        std::vector<int> pairs;
        while (pairs.size() < 10) {
            const int pair = int(random() % std::uint32_t(lines.size()));
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
                pairs.push_back(pair);
        }
        for (int q = 0; q < 10; ++q) {
            const QString& line = lines[pairs[std::size_t(q)]];
            const qsizetype split = line.indexOf(QLatin1Char('_'));
            const bool right = random() % 10 < 7;
            const QString english = line.first(split);
            const QString japanese = line.sliced(split + 1);
            const QString& expected = direction == AnswerDirection::EnglishToJapanese ? japanese : english;
            buffer += recordLine({start.addSecs(q * 8), direction, english, japanese,
                                  right ? expected : QStringLiteral("x"), right});
            buffer += '\n';
        }
        // Written out in blocks of a little over 4 MiB, so that the whole record is never held in
        // memory; what is left over goes out after the loop.
        if (buffer.size() > 4 * 1024 * 1024) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
}

// Fits the first answers of the record's list, or the whole list if it is shorter. Collecting and
// cutting the list comes before the clock starts; building the histories is timed with the fit.
void fitAndPrint(const LearningRecord& record, qsizetype answers)
{
    std::vector<ItemAnswer> all = itemAnswersOf(record);
    // Only ever shortens: without the test, resize would fill a shorter list up with empty
    // answers.
    if (qsizetype(all.size()) > answers)
        all.resize(std::size_t(answers));
    QElapsedTimer timer;
    const double cpu = processCpuMs();
    timer.start();
    const FitHistories histories(all);
    const MemoryFitResult result = fitMemoryParameters(histories);
    std::printf("fit of %lld answers (%lld predicted):  %.0f ms, CPU time of all threads %.0f ms (target <= %s); "
                "log loss %.4f -> %.4f\n",
                static_cast<long long>(all.size()), static_cast<long long>(histories.predictionCount()),
                msSince(timer), processCpuMs() - cpu, answers <= 100'000 ? "10 s" : "60 s", result.lossBefore,
                result.lossAfter);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int answers = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int pairCount = argc > 2 ? std::atoi(argv[2]) : 100'000;

    QTemporaryDir folder;
    const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    const QStringList lines = bench::makeWordBook(pairCount);
    // The same lines make the word book and the record, so every answer belongs to a pair in the
    // book.
    saveWordBookFile(wordBookPath, LineRange(lines));
    writeRecord(recordPath, lines, answers);
    std::printf("record: %d answers (%.1f MB) over a word book of %d pairs; %d threads\n", answers,
                double(QFileInfo(recordPath).size()) / 1e6, pairCount, QThreadPool::globalInstance()->maxThreadCount());

    std::vector<double> reads;
    std::vector<double> readsCpu;
    std::vector<double> states;
    std::vector<double> statesCpu;
    for (int i = 0; i < 5; ++i) {
        // A new object each round, so that no read starts from a record already filled.
        LearningRecord record(recordPath);
        QElapsedTimer timer;
        double cpu = processCpuMs();
        timer.start();
        record.read();
        reads.push_back(msSince(timer));
        readsCpu.push_back(processCpuMs() - cpu);
        // Both clocks start again after the read's figures are stored, so the states' figures hold
        // only what comes on top of the read.
        cpu = processCpuMs();
        timer.restart();
        const std::vector<ItemMemory> memories =
            memoryStates(itemAnswersOf(record), studyItemCount(record), MemoryModel());
        states.push_back(msSince(timer));
        statesCpu.push_back(processCpuMs() - cpu);
    }
    std::printf("record read (as today):              %.0f ms median, %.0f ms worst; CPU time %.0f ms median\n",
                bench::figuresOf(reads).median, bench::figuresOf(reads).worst, bench::figuresOf(readsCpu).median);
    std::printf("memory states of every item, more:   %.0f ms median, %.0f ms worst; CPU time %.0f ms median "
                "(target <= 300 ms more than the read)\n",
                bench::figuresOf(states).median, bench::figuresOf(states).worst, bench::figuresOf(statesCpu).median);

    // The table is still made and written, but no terminal slows it down; errors stay visible on
    // stderr.
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    FileLocations files;
    files.wordBook = wordBookPath;
    files.settings = folder.filePath(QStringLiteral("mimi.ini"));
    std::vector<double> tables;
    std::vector<double> tablesCpu;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        const double cpu = processCpuMs();
        timer.start();
        printMemory(files, nowhere, stderr);
        tables.push_back(msSince(timer));
        tablesCpu.push_back(processCpuMs() - cpu);
    }
    std::fclose(nowhere);
    std::printf("mimi --memory (word book, record, table): %.0f ms median, %.0f ms worst; CPU time %.0f ms median "
                "(target <= 3 s)\n",
                bench::figuresOf(tables).median, bench::figuresOf(tables).worst, bench::figuresOf(tablesCpu).median);

    // Read once, outside the timed part, and shared by both fits, which only look at it.
    LearningRecord record(recordPath);
    record.read();
    fitAndPrint(record, 100'000);
    // With 100,000 answers or fewer, both calls fit the same list: for 50,000, each takes all
    // 50,000.
    fitAndPrint(record, answers);
    // The peak covers the whole run, with the writing, the reads and the tables, not the fits
    // alone.
    std::printf("peak memory of the process: %lld MB\n", bench::peakMemoryKiB() / 1024);
    return 0;
}
