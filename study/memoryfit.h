#pragma once

#include "study/itemanswer.h"
#include "study/memoryparameters.h"

#include <QtGlobal>

#include <functional>
#include <span>
#include <vector>

// Fitting the memory model's parameters to the learner's own answers.
//
// What the model predicts is each item's first answer on a learning day after a whole
// day or more (answers on the day of the one before only move the state). The fit
// minimises the log loss of those predictions, as the model's published optimiser
// does: Adam with a learning rate that falls along a cosine, on mini-batches of items
// taken in a shuffled order, the exact gradient carried through the formulas, the
// parameters started from the given ones, drawn softly towards them (as much as one
// answer weighs), and kept in their bounds after every step.

// Fewer predictable answers than this leave the parameters as they are.
inline constexpr qsizetype minimumFitAnswers = 400;

// The answers of the items, each item's in time order, as the fit reads them.
class FitHistories
{
public:
    explicit FitHistories(std::span<const ItemAnswer> answers);

    struct Step
    {
        qint32 elapsedDays;  // whole learning days since the item's answer before; -1: its first
        bool right;
    };
    // Items with at least one predictable answer.
    qsizetype itemCount() const { return qsizetype(m_starts.size()) - 1; }
    std::span<const Step> item(qsizetype index) const;
    // Predictable answers: those a whole learning day or more after the item's answer
    // before.
    qsizetype predictionCount() const { return m_predictions; }
    qsizetype predictionsOf(qsizetype index) const { return m_itemPredictions[std::size_t(index)]; }

private:
    std::vector<Step> m_steps;
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_itemPredictions;
    qsizetype m_predictions = 0;
};

// The mean log loss of the predictions with the parameters (0 without predictions).
double memoryLogLoss(const FitHistories& histories, const MemoryParameters& parameters);

struct MemoryFitOptions
{
    MemoryParameters start = defaultMemoryParameters();
    int epochs = 5;  // at least; more for a small record, so that Adam takes enough steps
    double learningRate = 0.04;
    qsizetype batchPredictions = 512;
};

struct MemoryFitResult
{
    MemoryParameters parameters{};
    double lossBefore = 0;  // with the start parameters
    double lossAfter = 0;   // with the fitted ones
    qsizetype predictions = 0;
    bool fitted = false;     // false: too few answers, or cancelled (parameters the start)
    bool cancelled = false;
};

// Fits the parameters. progress, when given, is told the steps done and the steps in
// all, and ends the fit when it returns false (the result is then not fitted).
MemoryFitResult fitMemoryParameters(const FitHistories& histories, const MemoryFitOptions& options = {},
                                    const std::function<bool(int done, int total)>& progress = {});
