#include "record/leitner.h"

#include <algorithm>

void foldAnswer(LeitnerState& state, bool right, qint64 time)
{
    state.boxBeforeLast = state.box;
    state.lastWrong = !right;
    ++state.asked;
    if (right) {
        ++state.right;
        // A pair starts in box 1 with its first answer, as every card of a Leitner
        // file does: a first right answer puts it in box 2.
        const int from = std::max(int(state.box), 1);
        state.box = quint8(std::min(from + 1, leitnerBoxes));
    } else {
        state.box = 1;
    }
    state.lastAsked = std::max(state.lastAsked, time);
}

bool overruleLastAnswer(LeitnerState& state, qint64 time)
{
    if (!state.lastWrong || !state.wasAsked())
        return false;
    state.lastWrong = false;
    ++state.right;
    state.box = quint8(std::min(std::max(int(state.boxBeforeLast), 1) + 1, leitnerBoxes));
    state.lastAsked = std::max(state.lastAsked, time);
    return true;
}

int reviewIntervalDays(int box)
{
    return 1 << (std::clamp(box, 1, leitnerBoxes) - 1);
}

qint64 dueTime(const LeitnerState& state)
{
    if (!state.wasAsked())
        return 0;
    return state.lastAsked + qint64(reviewIntervalDays(state.box)) * 86400;
}

bool isDue(const LeitnerState& state, qint64 now)
{
    return state.wasAsked() && now >= dueTime(state);
}
