#pragma once

#include "record/learningrecord.h"

#include <array>
#include <vector>

// What the record says of one pair of the word book, both directions together: its
// answers, the right ones, its last answer, the lower of its two boxes (the box of
// the direction asked, when only one was) and the earlier of its due times.
struct PairFigures
{
    int pairIndex = 0;
    quint32 asked = 0;
    quint32 right = 0;
    qint64 lastAsked = 0;  // seconds since the epoch; 0 when never asked
    int box = 0;           // 1 to 5; 0 when never asked
    qint64 due = 0;        // seconds since the epoch; 0 when never asked

    bool wasAsked() const { return asked > 0; }
};

PairFigures pairFigures(int pairIndex, const LearningRecord::PairState* state);

// Whether a is weaker than b: asked pairs before pairs never asked; then the lower
// box; within a box the lower right rate, then the earlier last answer; then the
// word book's order.
bool isWeaker(const PairFigures& a, const PairFigures& b);

// A test as the record shows it: answers next to each other in the file, in one
// direction, each at most 30 minutes after the one before, no pair twice, at most
// ten. Its score is right answers × 100 / answers.
struct TestScore
{
    qint64 time = 0;  // of its last answer
    int answers = 0;
    int right = 0;
    int score() const { return answers > 0 ? right * 100 / answers : 0; }
};
std::vector<TestScore> testsOf(const std::vector<LearningRecord::Answer>& answers);

// The mean score of the tests of one day.
struct DailyMean
{
    qint64 day = 0;  // days since the epoch, in local time
    double mean = 0;
};
// localOffset: the seconds local time is ahead of UTC.
std::vector<DailyMean> dailyMeans(const std::vector<TestScore>& tests, int localOffset);

struct RecordCounts
{
    int pairsInBook = 0;
    int pairsAsked = 0;
    std::array<int, leitnerBoxes> inBox{};  // box 1 at [0]
    int testsFinished = 0;
    qint64 answers = 0;
    qint64 rightAnswers = 0;
    // Right answers in percent of all answers, 0 without any.
    int rightPercent() const { return answers > 0 ? int(rightAnswers * 100 / answers) : 0; }
};

// Everything the record's window shows for a word book's pairs.
struct RecordFigures
{
    std::vector<PairFigures> pairs;  // every pair of the word book, weakest first
    RecordCounts counts;
    std::vector<TestScore> tests;    // in the file's order
};
// source: as LearningRecord::statesOf takes it.
RecordFigures recordFigures(LearningRecord& record, int pairCount, const PairAt& pairAt,
                            const std::vector<QString>& source = {});

// Pair indices of the weakest pairs asked at least once that sit in box 1 or 2, at
// most limit of them, from figures sorted weakest first; a pair whose text repeats
// an earlier one is left out (it would be the same question twice).
std::vector<int> weakPairs(const std::vector<PairFigures>& weakestFirst, const PairAt& pairAt, int limit = 10);

// The tests from a time on (from 0: all of them), in figures: how many, their mean,
// best and worst scores.
struct ScoreSummary
{
    int tests = 0;
    int mean = 0;
    int best = 0;
    int worst = 0;
};
ScoreSummary summarizeScores(const std::vector<TestScore>& tests, qint64 from);
