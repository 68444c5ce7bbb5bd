#pragma once

#include "record/learningrecord.h"

#include <memory>
#include <random>
#include <vector>

// The weight of a pair in the weighted draw, from its state in the test's direction:
// a pair never asked and a pair in box 1 weigh 4, a due pair 3, any other pair 1, so
// that every pair keeps a chance.
double drawWeight(const LeitnerState* state, qint64 now);

// The weights of the pairs of a word book's table in a direction (source: as
// LearningRecord::statesOf takes it).
std::vector<double> drawWeights(LearningRecord& record, int count, const PairAt& pairAt, AnswerDirection direction,
                                qint64 now, const std::vector<QString>& source = {});

// A random source for the test's draw that picks index i of count with a chance
// proportional to weights[i]; the test retries an index already asked, so ten
// questions stay ten distinct pairs. For another count than the weights' (a practice
// of missed pairs) every index is equally likely. The generator is seeded from the
// clock once, when the draw is made.
class WeightedDraw
{
public:
    explicit WeightedDraw(const std::vector<double>& weights);
    int operator()(int count);

private:
    struct State
    {
        std::vector<double> cumulative;
        std::mt19937_64 generator;
    };
    std::shared_ptr<State> m_state;  // shared: the test copies its source
};
