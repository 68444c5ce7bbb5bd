#pragma once

#include "wordtest/pairtable.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// Returns an integer from 0 to count - 1, every value equally likely.
using RandomSource = std::function<int(int count)>;

// Seeds a generator from the high-resolution clock, then draws from 0 to count - 1.
int clockSeededDraw(int count);

// The state of the vocabulary test: the pair table and the running test.
struct WordTest
{
    // Pair table: pairs.pair(i) for i below WordCount (the table's size).
    PairTable pairs;
    int WordCount = 0;

    // Running test: questions drawn so far (11 once the result is shown), answers
    // judged right, the pair index of each question, the expected answer of the
    // current question.
    int QuestionCount = 0;
    int CorrectCount = 0;
    std::array<int, 10> AskedIndex{};
    QString Answer;

    // Whether the current question has had its one judgement.
    bool questionJudged = false;
    // How many questions the running test asks: ten, or the number of pairs a
    // practice of missed pairs asks.
    int questionsInTest = 10;
    // The pairs answered wrong in the running test (or the last one), in the order
    // they were asked.
    std::vector<WordPair> missedPairs;
    // Where the draw takes its numbers; tests put a deterministic source here.
    RandomSource randomSource = clockSeededDraw;
};
