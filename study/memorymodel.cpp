/*
 * Runs the shared formulas on plain doubles with one set of parameters, clamped to their bounds at
 * construction, so that later calls use them as they are. The model keeps nothing about an item:
 * the caller passes in the last state and stores the one returned.
 */
#include "study/memorymodel.h"

#include "study/memoryformulas.h"

#include <algorithm>
#include <cmath>

MemoryModel::MemoryModel(const MemoryParameters& parameters) : m_parameters(clampedToBounds(parameters)) {}

MemoryState MemoryModel::firstState(Grade grade) const
{
    const auto state = memoryformulas::firstState<double>(m_parameters, int(grade));
    return {state.stability, state.difficulty};
}

MemoryState MemoryModel::nextState(const MemoryState& state, int elapsedDays, Grade grade) const
{
    const auto next = memoryformulas::nextState<double>(m_parameters, {state.stability, state.difficulty},
                                                        std::max(elapsedDays, 0), int(grade));
    return {next.stability, next.difficulty};
}

double MemoryModel::recall(double elapsedDays, double stability) const
{
    return memoryformulas::recall(m_parameters, std::max(elapsedDays, 0.0),
                                  std::max(stability, memoryformulas::minStability));
}

// Solves the curve of recall for the days: recall = (1 + factor * days / stability) ^ decay. At
// retention 0.9 the last bracket equals factor, so the interval is the stability itself.
double MemoryModel::intervalDays(double stability, double retention) const
{
    const double decay = -m_parameters[20];
    const double factor = std::pow(0.9, 1.0 / decay) - 1.0;
    return std::max(stability, memoryformulas::minStability) / factor * (std::pow(retention, 1.0 / decay) - 1.0);
}

int MemoryModel::dueAfterDays(double stability, double retention) const
{
    const double days = std::round(intervalDays(stability, retention));
    // Clamped while still a double, as converting one beyond int's range is undefined. An interval
    // of 0.085 days rounds to 0 and becomes 1.
    return int(std::clamp(days, 1.0, memoryformulas::maxStability));
}
