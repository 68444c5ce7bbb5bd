#pragma once

// The formulas of the FSRS-6 memory model, written once for any number type: plain
// doubles for the states, numbers carrying their gradient for the fit. W is indexable
// by the parameter's number and gives that type.
#include <algorithm>
#include <cmath>

namespace memoryformulas {

inline constexpr double minStability = 0.001;
inline constexpr double maxStability = 36500.0;
inline constexpr double minDifficulty = 1.0;
inline constexpr double maxDifficulty = 10.0;

inline double valueOf(double x)
{
    return x;
}

// x kept in [low, high]: outside it, the bound (which no parameter moves).
template<typename T>
T clamped(const T& x, double low, double high)
{
    if (valueOf(x) < low)
        return T(low);
    if (valueOf(x) > high)
        return T(high);
    return x;
}

template<typename T>
struct State
{
    T stability;
    T difficulty;
};

// The probability of recall after elapsedDays at stability: the power forgetting
// curve whose decay is w20, scaled so that it passes 0.9 at elapsedDays = stability.
template<typename T, typename W>
T recall(const W& w, double elapsedDays, const T& stability)
{
    using std::exp;
    using std::log;
    const T decay = -w[20];
    const T factor = exp(std::log(0.9) / decay) - 1.0;
    return exp(decay * log(1.0 + factor * elapsedDays / stability));
}

template<typename T, typename W>
T initialDifficulty(const W& w, int grade)
{
    using std::exp;
    return w[4] - exp(w[5] * double(grade - 1)) + 1.0;
}

template<typename T, typename W>
State<T> firstState(const W& w, int grade)
{
    return {clamped(T(w[std::size_t(grade - 1)]), minStability, maxStability),
            clamped(initialDifficulty<T>(w, grade), minDifficulty, maxDifficulty)};
}

template<typename T, typename W>
T nextDifficulty(const W& w, const T& difficulty, int grade)
{
    // The change shrinks as the difficulty nears 10, then the difficulty is drawn a
    // little towards the first difficulty of an Easy answer.
    const T change = -w[6] * double(grade - 3);
    const T damped = difficulty + change * (10.0 - difficulty) / 9.0;
    const T reverted = w[7] * initialDifficulty<T>(w, 4) + (1.0 - w[7]) * damped;
    return clamped(reverted, minDifficulty, maxDifficulty);
}

template<typename T, typename W>
T stabilityAfterRecall(const W& w, const T& stability, const T& difficulty, const T& recalled, int grade)
{
    using std::exp;
    using std::log;
    T growth = exp(w[8]) * (11.0 - difficulty) * exp(-w[9] * log(stability)) * (exp(w[10] * (1.0 - recalled)) - 1.0);
    if (grade == 2)
        growth = growth * w[15];
    else if (grade == 4)
        growth = growth * w[16];
    return stability * (growth + 1.0);
}

template<typename T, typename W>
T stabilityAfterLapse(const W& w, const T& stability, const T& difficulty, const T& recalled)
{
    using std::exp;
    using std::log;
    const T lapse = w[11] * exp(-w[12] * log(difficulty)) * (exp(w[13] * log(stability + 1.0)) - 1.0)
                    * exp(w[14] * (1.0 - recalled));
    // Never above what the same-day rule would leave after an Again.
    const T ceiling = stability / exp(w[17] * w[18]);
    return valueOf(lapse) < valueOf(ceiling) ? lapse : ceiling;
}

template<typename T, typename W>
T stabilityOnTheSameDay(const W& w, const T& stability, int grade)
{
    using std::exp;
    using std::log;
    T factor = exp(w[17] * (double(grade - 3) + w[18])) * exp(-w[19] * log(stability));
    // An answer that was not Again never lowers the stability.
    if (grade >= 2 && valueOf(factor) < 1.0)
        factor = T(1.0);
    return stability * factor;
}

// The state after an answer of grade given elapsedDays whole days after the one before
// (0: on the same day).
template<typename T, typename W>
State<T> nextState(const W& w, const State<T>& state, int elapsedDays, int grade)
{
    const T stability = clamped(state.stability, minStability, maxStability);
    const T difficulty = clamped(state.difficulty, minDifficulty, maxDifficulty);
    T next;
    if (elapsedDays == 0) {
        next = stabilityOnTheSameDay(w, stability, grade);
    } else {
        const T recalled = recall(w, double(elapsedDays), stability);
        next = grade == 1 ? stabilityAfterLapse(w, stability, difficulty, recalled)
                          : stabilityAfterRecall(w, stability, difficulty, recalled, grade);
    }
    return {clamped(next, minStability, maxStability), nextDifficulty(w, difficulty, grade)};
}

}
