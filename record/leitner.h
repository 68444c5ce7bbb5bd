#pragma once

#include <QtGlobal>

// What the record knows of a pair in one direction, folded from its answers in time
// order: Leitner boxes 1 to 5. A pair enters box 1 with its first answer; a right
// answer moves it up one box (at most 5), a wrong one back to box 1; a pair never
// asked has no box (0).
struct LeitnerState
{
    qint64 lastAsked = 0;  // seconds since the epoch
    quint32 asked = 0;
    quint32 right = 0;
    quint8 box = 0;
    // The box before the last answer, and whether that answer was wrong: an overrule
    // of it puts the pair where a right answer would have.
    quint8 boxBeforeLast = 0;
    bool lastWrong = false;

    bool wasAsked() const { return asked > 0; }
};

inline constexpr int leitnerBoxes = 5;

void foldAnswer(LeitnerState& state, bool right, qint64 time);
// The last answer, wrong, counts as right after all; returns false, changing nothing,
// when the last answer was not wrong (or there was none).
bool overruleLastAnswer(LeitnerState& state, qint64 time);
// Days after its last answer that a pair in box (1 to 5) is due: 1, 2, 4, 8, 16.
int reviewIntervalDays(int box);
// When the pair is due again (seconds since the epoch); 0 for a pair never asked.
qint64 dueTime(const LeitnerState& state);
// Whether the days since its last answer have reached its box's interval.
bool isDue(const LeitnerState& state, qint64 now);
