/*
 * Carries out the two commands that work on the learner's files without a window. printMemory
 * reads the word book, the record and the settings and writes what memoryTable builds from them;
 * memoryTable itself takes the time as arguments, so its result does not hang on the clock.
 * fitMemory takes only the record's answers, fits the parameters to them and stores these in the
 * settings file, from which both commands read the parameters in use. In both, the record has to
 * be read before its answers are asked for.
 */
#include "app/memorycommands.h"

#include "formats/error.h"
#include "learnerfiles/wordbookfile.h"
#include "record/itemanswers.h"
#include "study/learningday.h"
#include "study/memoryfit.h"
#include "study/memorystates.h"
#include "wordtest/pairtable.h"

#include <QDateTime>

#include <algorithm>

namespace {
// The direction as the record writes it.
QByteArray directionField(AnswerDirection direction)
{
    switch (direction) {
    case AnswerDirection::EnglishToJapanese: return "EJ";
    case AnswerDirection::JapaneseToEnglish: return "JE";
    case AnswerDirection::Listening: return "LE";
    }
    return {};
}

// One line of the table before it is formatted. bookIndex points into the PairTable, from which
// the texts are fetched again after sorting.
struct Row
{
    qint32 pair;
    AnswerDirection direction;
    int bookIndex;
    MemoryState state;
    MemoryOutlook outlook;
};

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushed at once, because the progress text has no line end that could make a buffered stream
    // show it.
    std::fflush(stream);
}

// The word book's lines; none for a word book not made yet.
QStringList wordBookLinesOf(const QString& path)
{
    if (!wordBookFileExists(path))
        return {};
    return readWordBookFile(path).lines;
}
}

QByteArray memoryTable(const QStringList& wordBookLines, LearningRecord& record, const ReviewSettings& settings,
                       qint64 nowUtc, int nowUtcOffset)
{
    record.read();
    const MemoryModel model(settings.parameters);
    const std::vector<ItemMemory> memories = memoryStates(itemAnswersOf(record), studyItemCount(record), model);
    const qint64 today = learningDayOf(nowUtc, nowUtcOffset);

    PairTable pairs;
    pairs.appendEntryLines(wordBookLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    std::vector<Row> rows;
    // Indexed by the record's pair number: a pair that stands twice in the word book gives its
    // lines once, at its first place.
    std::vector<bool> listed(std::size_t(record.pairCount()), false);
    for (int i = 0; i < pairs.size(); ++i) {
        const auto [english, japanese] = pairs.pairView(i);
        const qint32 pair = record.pairNumber(english, japanese);
        // A negative number means there is no record entry to look up, and it has to be ruled out
        // before it is used as an index.
        if (pair < 0 || listed[std::size_t(pair)])
            continue;
        listed[std::size_t(pair)] = true;
        for (const AnswerDirection direction :
             {AnswerDirection::EnglishToJapanese, AnswerDirection::JapaneseToEnglish, AnswerDirection::Listening}) {
            const ItemMemory& memory = memories[std::size_t(studyItemOf(pair, direction))];
            if (memory.wasAsked())
                rows.push_back({pair, direction, i, memory.state, memoryOutlook(memory, today, model, settings.retention)});
        }
    }
    // Stable, so that rows with equal due day and recall stay in the order they were added: by
    // place in the word book, then EJ, JE, LE. A row due on day 10 with recall 0.9 comes before
    // one due on day 11 with recall 0.2.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.outlook.dueDay != b.outlook.dueDay)
            return a.outlook.dueDay < b.outlook.dueDay;
        return a.outlook.recall < b.outlook.recall;
    });

    QByteArray table = "english\tjapanese\tdirection\tstability\tdifficulty\trecall\tdue\n";
    for (const Row& row : rows) {
        const auto [english, japanese] = pairs.pairView(row.bookIndex);
        table += escapeRecordField(english) + '\t' + escapeRecordField(japanese) + '\t'
                 + directionField(row.direction) + '\t'
                 + QByteArray::number(row.state.stability, 'f', 4) + '\t'
                 + QByteArray::number(row.state.difficulty, 'f', 4) + '\t'
                 + QByteArray::number(row.outlook.recall, 'f', 4) + '\t'
                 + dateOfLearningDay(row.outlook.dueDay).toString(Qt::ISODate).toLatin1() + '\n';
    }
    return table;
}

int printMemory(const FileLocations& files, std::FILE* out, std::FILE* err)
{
    try {
        const QStringList lines = wordBookLinesOf(files.wordBook);
        LearningRecord record(recordPathFor(files.wordBook));
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray table =
            memoryTable(lines, record, readReviewSettings(files.settings), now.toSecsSinceEpoch(), now.offsetFromUtc());
        std::fwrite(table.constData(), 1, std::size_t(table.size()), out);
        // fwrite may only fill the stream's buffer, so a full disk can show itself first at the
        // flush, whose result decides the exit code.
        return std::fflush(out) == 0 ? 0 : 1;
    } catch (const Error& error) {
        print(err, QStringLiteral("mimi: ") + error.message() + QLatin1Char('\n'));
        return 1;
    }
}

int fitMemory(const FileLocations& files, std::FILE* out, std::FILE* err)
{
    LearningRecord record(recordPathFor(files.wordBook));
    record.read();
    const FitHistories histories(itemAnswersOf(record));
    // Too few predictions leave the settings file untouched, and the command still ends with 0.
    if (histories.predictionCount() < minimumFitAnswers) {
        print(out, QStringLiteral("答えがまだ足りないので、記憶のパラメーターは既定のままにします"
                                  "（前の答えから 1 日以上あいた答えが %1 件、%2 件から当てはめます）。\n")
                       .arg(histories.predictionCount())
                       .arg(minimumFitAnswers));
        return 0;
    }
    // Before: the parameters in use now (fitted once, or the defaults).
    const double lossBefore = memoryLogLoss(histories, readReviewSettings(files.settings).parameters);
    // -1 equals no percentage, so the first call prints its figure even when that is 0.
    int shownPercent = -1;
    const MemoryFitResult result = fitMemoryParameters(histories, {}, [&](int done, int total) {
        // Multiplied in 64 bits: 30,000,000 done times 100 is 3,000,000,000, more than a 32-bit
        // int holds. max() keeps a total of 0 from dividing by zero. Of 300 steps, the 1st and 2nd
        // both give 0, and the second of them prints nothing.
        const int percent = int(qint64(done) * 100 / std::max(total, 1));
        if (percent != shownPercent) {
            shownPercent = percent;
            print(err, QStringLiteral("\r記憶のパラメーターを当てはめています… %1%").arg(percent));
        }
        return true;
    });
    // Ends the line that the progress kept rewriting with \r, so that what follows starts on a
    // line of its own.
    print(err, QStringLiteral("\n"));
    try {
        makeUserFolders(files);
        writeFittedParameters(files.settings, result.parameters);
    } catch (const Error& error) {
        print(err, QStringLiteral("mimi: ") + error.message() + QLatin1Char('\n'));
        return 1;
    }
    print(out, QStringLiteral("記憶のパラメーターを %1 件の答えに当てはめ、%2 に書きました。\n"
                              "対数損失: %3 → %4\n")
                   .arg(result.predictions)
                   .arg(files.settings)
                   .arg(lossBefore, 0, 'f', 4)
                   .arg(result.lossAfter, 0, 'f', 4));
    return 0;
}
