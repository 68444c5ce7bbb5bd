#pragma once

#include "study/memoryparameters.h"

// The grade of an answer as the memory model reads it. A right answer (or a wrong one
// the learner overruled) is Good, a wrong one Again; the model knows Hard and Easy too.
enum class Grade : int { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// What the model knows of an item after its answers.
struct MemoryState
{
    double stability = 0;   // days after which recall falls to 90 %
    double difficulty = 0;  // 1 (easy) to 10 (hard)
};

// The FSRS-6 memory model with a set of parameters.
class MemoryModel
{
public:
    explicit MemoryModel(const MemoryParameters& parameters = defaultMemoryParameters());
    const MemoryParameters& parameters() const { return m_parameters; }

    // The state after an item's first answer.
    MemoryState firstState(Grade grade) const;
    // The state after an answer elapsedDays whole learning days after the one before;
    // 0 for one on the same learning day, which takes the model's same-day rule.
    MemoryState nextState(const MemoryState& state, int elapsedDays, Grade grade) const;
    // The probability of recall elapsedDays after the last answer.
    double recall(double elapsedDays, double stability) const;
    // Days after the last answer at which recall falls to retention.
    double intervalDays(double stability, double retention) const;
    // The same in whole days, rounded, at least 1 and at most 36500.
    int dueAfterDays(double stability, double retention) const;

private:
    MemoryParameters m_parameters;
};
