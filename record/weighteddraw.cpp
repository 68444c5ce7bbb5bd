/*
 * Turns the record's state of each pair into a weight, and the weights into running sums that a
 * random point is looked up in. The sums are built once, so answers recorded later don't change a
 * draw already made.
 */
#include "record/weighteddraw.h"

#include <algorithm>
#include <chrono>

double drawWeight(const LeitnerState* state, qint64 now)
{
    // Tested before isDue, so a due pair in box 1 weighs 4, not 3.
    if (!state || !state->wasAsked() || state->box <= 1)
        return 4;
    if (isDue(*state, now))
        return 3;
    return 1;
}

std::vector<double> drawWeights(LearningRecord& record, int count, const PairAt& pairAt, AnswerDirection direction,
                                qint64 now, const std::vector<QString>& source)
{
    const std::vector<const LearningRecord::PairState*> states = record.statesOf(count, pairAt, source);
    std::vector<double> weights(states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        weights[i] = drawWeight(states[i] ? &states[i]->direction[std::size_t(direction)] : nullptr, now);
    return weights;
}

WeightedDraw::WeightedDraw(const std::vector<double>& weights) : m_state(std::make_shared<State>())
{
    m_state->cumulative.resize(weights.size());
    double sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        m_state->cumulative[i] = sum += std::max(weights[i], 0.0);
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    m_state->generator.seed(static_cast<std::uint64_t>(ticks));
}

int WeightedDraw::operator()(int count)
{
    const std::vector<double>& cumulative = m_state->cumulative;
    if (count <= 0)
        return 0;
    // Empty sums fail the size comparison, so back() is never called on them.
    if (std::size_t(count) != cumulative.size() || cumulative.back() <= 0)
        return std::uniform_int_distribution<int>(0, count - 1)(m_state->generator);
    const double point = std::uniform_real_distribution<double>(0, cumulative.back())(m_state->generator);
    // Weights 4, 1, 3 give sums 4, 5, 8: a point of 4.5 finds index 1. A zero weight adds nothing
    // to the sum and is passed over.
    const auto found = std::upper_bound(cumulative.begin(), cumulative.end(), point);
    return int(std::min<std::ptrdiff_t>(found - cumulative.begin(), count - 1));
}
