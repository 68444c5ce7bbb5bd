/*
 * Turns a learning record into the numbers its window shows. recordFigures drives the work: it
 * gets one state per pair from the record, folds each with pairFigures, counts boxes, sorts with
 * isWeaker and groups the answers into tests with testsOf. The other functions work on those
 * results: weakPairs relies on the weakest-first order, while dailyMeans and summarizeScores take
 * the list of tests. Nothing is kept between calls.
 */
#include "record/recordfigures.h"

#include <algorithm>
#include <set>

namespace {
// In seconds, the unit of an answer's time: 1800.
constexpr qint64 testGap = 30 * 60;
constexpr int questionsPerTest = 10;
}

// A null state, a pair without answers, keeps the zeros, which wasAsked() then reports as never
// asked.
PairFigures pairFigures(int pairIndex, const LearningRecord::PairState* state)
{
    PairFigures figures;
    figures.pairIndex = pairIndex;
    if (!state)
        return figures;
    for (const LeitnerState& direction : state->direction) {
        if (!direction.wasAsked())
            continue;
        // Taken before asked is added to, since it tells whether figures still hold their starting
        // zeros. Without it those zeros would win both minimums below. Boxes 3 and 1 give box 1;
        // box 3 alone gives 3.
        const bool first = !figures.wasAsked();
        figures.asked += direction.asked;
        figures.right += direction.right;
        figures.lastAsked = std::max(figures.lastAsked, direction.lastAsked);
        figures.box = first ? direction.box : std::min(figures.box, int(direction.box));
        figures.due = first ? dueTime(direction) : std::min(figures.due, dueTime(direction));
    }
    return figures;
}

// A strict order fit for std::sort. The pair index settles ties, so pairs with equal figures come
// out in the same order on each run.
bool isWeaker(const PairFigures& a, const PairFigures& b)
{
    if (a.wasAsked() != b.wasAsked())
        return a.wasAsked();
    if (a.wasAsked()) {
        if (a.box != b.box)
            return a.box < b.box;
        // right/asked compared without division
        const quint64 left = quint64(a.right) * b.asked;
        const quint64 rightSide = quint64(b.right) * a.asked;
        if (left != rightSide)
            return left < rightSide;
        if (a.lastAsked != b.lastAsked)
            return a.lastAsked < b.lastAsked;
    }
    return a.pairIndex < b.pairIndex;
}

std::vector<TestScore> testsOf(const std::vector<LearningRecord::Answer>& answers)
{
    std::vector<TestScore> tests;
    std::vector<qint32> pairs;
    const LearningRecord::Answer* previous = nullptr;
    for (const LearningRecord::Answer& answer : answers) {
        // The gap is measured from the previous answer, not from the test's start, so a whole test
        // may last longer than 30 minutes. A time that runs backwards, a changed direction, a
        // repeated pair or an eleventh answer starts a new test.
        const bool continues = previous && answer.direction == previous->direction
                               && answer.time >= previous->time && answer.time - previous->time <= testGap
                               && pairs.size() < std::size_t(questionsPerTest)
                               && std::find(pairs.begin(), pairs.end(), answer.pair) == pairs.end();
        if (!continues) {
            tests.emplace_back();
            pairs.clear();
        }
        TestScore& test = tests.back();
        ++test.answers;
        test.right += answer.right ? 1 : 0;
        test.time = answer.time;
        pairs.push_back(answer.pair);
        previous = &answer;
    }
    return tests;
}

std::vector<DailyMean> dailyMeans(const std::vector<TestScore>& tests, int localOffset)
{
    std::vector<std::pair<qint64, int>> days;  // day, score
    days.reserve(tests.size());
    for (const TestScore& test : tests) {
        const qint64 local = test.time + localOffset;
        // Rounds down before 1970 too: local second -1 gives (-1 - 86399) / 86400 = -1, the day
        // before the epoch, where plain division would give 0.
        days.emplace_back(local >= 0 ? local / 86400 : (local - 86399) / 86400, test.score());
    }
    // The grouping below looks at neighbours only, so equal days must stand together; tests follow
    // the file's order, which need not be that of time.
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DailyMean> means;
    for (std::size_t i = 0; i < days.size();) {
        std::size_t end = i;
        qint64 sum = 0;
        while (end < days.size() && days[end].first == days[i].first)
            sum += days[end++].second;
        // The inner loop takes at least the entry at i, so the divisor is never 0. Scores 70 and
        // 85 on one day give 77.5.
        means.push_back({days[i].first, double(sum) / double(end - i)});
        i = end;
    }
    return means;
}

RecordFigures recordFigures(LearningRecord& record, int pairCount, const PairAt& pairAt,
                            const std::vector<QString>& source)
{
    RecordFigures figures;
    const std::vector<const LearningRecord::PairState*> states = record.statesOf(pairCount, pairAt, source);
    figures.pairs.reserve(states.size());
    RecordCounts& counts = figures.counts;
    counts.pairsInBook = pairCount;
    for (int i = 0; i < pairCount; ++i) {
        // Built in the word book's order, so i is both the state's index and the pair index. After
        // the sort below, only pairIndex leads back to the word book.
        const PairFigures& pair = figures.pairs.emplace_back(pairFigures(i, states[std::size_t(i)]));
        if (pair.wasAsked()) {
            ++counts.pairsAsked;
            ++counts.inBox[std::size_t(std::clamp(pair.box, 1, leitnerBoxes) - 1)];
        }
    }
    // Through a lambda, so that the comparison is inlined in the sort.
    std::sort(figures.pairs.begin(), figures.pairs.end(),
              [](const PairFigures& a, const PairFigures& b) { return isWeaker(a, b); });
    figures.tests = testsOf(record.answers());
    counts.testsFinished = int(figures.tests.size());
    counts.answers = qint64(record.answers().size());
    for (const LearningRecord::Answer& answer : record.answers())
        counts.rightAnswers += answer.right ? 1 : 0;
    return figures;
}

std::vector<int> weakPairs(const std::vector<PairFigures>& weakestFirst, const PairAt& pairAt, int limit)
{
    std::vector<int> weak;
    std::set<std::string> seen;
    for (const PairFigures& pair : weakestFirst) {
        // Stopping here rather than skipping relies on the sort order: boxes only rise along the
        // list and pairs never asked come last, so no later pair could qualify.
        if (int(weak.size()) >= limit || !pair.wasAsked() || pair.box > 2)
            break;
        const RecordPair text = pairAt(pair.pairIndex);
        // A repeated text does not use up a place of the limit.
        if (seen.insert(recordKey(text.english, text.japanese)).second)
            weak.push_back(pair.pairIndex);
    }
    return weak;
}

ScoreSummary summarizeScores(const std::vector<TestScore>& tests, qint64 from)
{
    ScoreSummary summary;
    qint64 sum = 0;
    for (const TestScore& test : tests) {
        if (test.time < from)
            continue;
        const int score = test.score();
        // The first test counted sets both best and worst; compared with the starting 0, worst
        // could never rise above it.
        summary.best = summary.tests == 0 ? score : std::max(summary.best, score);
        summary.worst = summary.tests == 0 ? score : std::min(summary.worst, score);
        sum += score;
        ++summary.tests;
    }
    // Whole percent, rounded down: 70, 85 and 90 sum to 245 and give 81.
    summary.mean = summary.tests > 0 ? int(sum / summary.tests) : 0;
    return summary;
}
