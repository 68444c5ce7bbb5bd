#include "study/memoryfit.h"

#include "study/gradientnumber.h"
#include "study/learningday.h"
#include "study/memoryformulas.h"
#include "study/memorystates.h"

#include <QThreadPool>
#include <QSemaphore>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

FitHistories::FitHistories(std::span<const ItemAnswer> answers)
{
    const std::vector<ItemAnswer> ordered = inTimeOrder(answers);
    // Each item's answers together, in time order: counted per item, then placed.
    qint32 maxItem = -1;
    for (const ItemAnswer& answer : ordered)
        maxItem = std::max(maxItem, answer.item);
    std::vector<qsizetype> counts(std::size_t(maxItem + 2), 0);
    for (const ItemAnswer& answer : ordered) {
        if (answer.item >= 0)
            ++counts[std::size_t(answer.item) + 1];
    }
    for (std::size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    std::vector<const ItemAnswer*> byItem(std::size_t(counts.back()));
    {
        std::vector<qsizetype> next(counts.begin(), counts.end() - 1);
        for (const ItemAnswer& answer : ordered) {
            if (answer.item >= 0)
                byItem[std::size_t(next[std::size_t(answer.item)]++)] = &answer;
        }
    }
    m_steps.reserve(byItem.size());
    m_starts.push_back(0);
    for (std::size_t item = 0; item + 1 < counts.size(); ++item) {
        const auto begin = std::size_t(counts[item]);
        const auto end = std::size_t(counts[item + 1]);
        qsizetype predictions = 0;
        qint64 lastDay = 0;
        const std::size_t first = m_steps.size();
        for (std::size_t i = begin; i < end; ++i) {
            const ItemAnswer& answer = *byItem[i];
            const qint64 day = learningDayOf(answer.time, answer.utcOffsetMinutes * 60);
            const qint32 elapsed = i == begin ? -1 : qint32(std::clamp<qint64>(day - lastDay, 0, 1 << 30));
            if (elapsed > 0)
                ++predictions;
            m_steps.push_back({elapsed, answer.right});
            lastDay = day;
        }
        if (predictions == 0) {
            m_steps.resize(first);
            continue;
        }
        m_starts.push_back(qsizetype(m_steps.size()));
        m_itemPredictions.push_back(predictions);
        m_predictions += predictions;
    }
}

std::span<const FitHistories::Step> FitHistories::item(qsizetype index) const
{
    const auto begin = std::size_t(m_starts[std::size_t(index)]);
    const auto end = std::size_t(m_starts[std::size_t(index) + 1]);
    return std::span<const Step>(m_steps).subspan(begin, end - begin);
}

namespace {
// Recall predicted a hair inside (0, 1), so that a certain prediction that fails
// costs much, not infinitely much.
constexpr double recallLimit = 1e-6;

// The summed log loss of an item's predictions with the parameters w.
template<typename T, typename W>
T itemLoss(const W& w, std::span<const FitHistories::Step> steps)
{
    using namespace memoryformulas;
    using std::log;
    T loss(0.0);
    State<T> state = firstState<T>(w, steps.front().right ? 3 : 1);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const FitHistories::Step& step = steps[i];
        if (step.elapsedDays > 0) {
            const T predicted = clamped(recall(w, double(step.elapsedDays), clamped(state.stability, minStability, maxStability)),
                                        recallLimit, 1.0 - recallLimit);
            loss = loss - (step.right ? log(predicted) : log(1.0 - predicted));
        }
        state = nextState(w, state, step.elapsedDays, step.right ? 3 : 1);
    }
    return loss;
}

// Runs work(part) for parts 0..parts-1 on the thread pool, the last on this thread,
// and waits for all.
void inParts(int parts, const std::function<void(int)>& work)
{
    QSemaphore done;
    // A part the pool has no thread for at once runs here: waiting for one could wait
    // for ever when the caller itself holds the pool's threads.
    for (int part = 0; part + 1 < parts; ++part) {
        const bool started = QThreadPool::globalInstance()->tryStart([&work, &done, part] {
            work(part);
            done.release();
        });
        if (!started) {
            work(part);
            done.release();
        }
    }
    work(parts - 1);
    done.acquire(parts - 1);
}

int partsFor(qsizetype work)
{
    // Below a few thousand answers a thread costs more than it saves.
    return work < 4096 ? 1 : std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

// How far each parameter is usually from its default among many learners; the pull
// towards the start is measured in these.
constexpr std::array<double, memoryParameterCount> usualSpread = {
    6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6, 0.12, 0.39, 0.18, 0.33,
    0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27,
};

class Adam
{
public:
    void step(MemoryParameters& parameters, const std::array<double, memoryParameterCount>& gradient, double rate)
    {
        constexpr double beta1 = 0.9;
        constexpr double beta2 = 0.999;
        constexpr double epsilon = 1e-8;
        ++m_steps;
        const double correction1 = 1.0 - std::pow(beta1, m_steps);
        const double correction2 = 1.0 - std::pow(beta2, m_steps);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            m_mean[i] = beta1 * m_mean[i] + (1.0 - beta1) * gradient[i];
            m_square[i] = beta2 * m_square[i] + (1.0 - beta2) * gradient[i] * gradient[i];
            parameters[i] -= rate * (m_mean[i] / correction1) / (std::sqrt(m_square[i] / correction2) + epsilon);
        }
    }

private:
    std::array<double, memoryParameterCount> m_mean{};
    std::array<double, memoryParameterCount> m_square{};
    int m_steps = 0;
};
}

double memoryLogLoss(const FitHistories& histories, const MemoryParameters& parameters)
{
    if (histories.predictionCount() == 0)
        return 0;
    const MemoryParameters w = clampedToBounds(parameters);
    const int parts = partsFor(histories.predictionCount());
    std::vector<double> sums(std::size_t(parts), 0.0);
    inParts(parts, [&](int part) {
        double sum = 0;
        for (qsizetype i = part; i < histories.itemCount(); i += parts)
            sum += itemLoss<double>(w, histories.item(i));
        sums[std::size_t(part)] = sum;
    });
    double total = 0;
    for (const double sum : sums)
        total += sum;
    return total / double(histories.predictionCount());
}

MemoryFitResult fitMemoryParameters(const FitHistories& histories, const MemoryFitOptions& options,
                                    const std::function<bool(int done, int total)>& progress)
{
    MemoryFitResult result;
    const MemoryParameters start = clampedToBounds(options.start);
    result.parameters = start;
    result.predictions = histories.predictionCount();
    result.lossBefore = memoryLogLoss(histories, start);
    result.lossAfter = result.lossBefore;
    if (histories.predictionCount() < minimumFitAnswers)
        return result;

    // Batches of whole items, about batchPredictions predictions each, in an order
    // shuffled anew each epoch (the same every run: the generator's seed is fixed).
    std::vector<qsizetype> order(std::size_t(histories.itemCount()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    const qsizetype batchesPerEpoch =
        std::max<qsizetype>(1, histories.predictionCount() / std::max<qsizetype>(options.batchPredictions, 1));
    // A small record gets more epochs, so that Adam takes some hundreds of steps.
    constexpr qsizetype leastSteps = 500;
    const int epochs = int(std::clamp<qsizetype>((leastSteps + batchesPerEpoch - 1) / batchesPerEpoch,
                                                 std::max(options.epochs, 1), 200));
    const int totalSteps = int(batchesPerEpoch) * epochs;
    std::mt19937 random(2023);
    MemoryParameters parameters = start;
    Adam adam;
    int stepsDone = 0;
    const int parts = partsFor(histories.predictionCount() / batchesPerEpoch * 8);
    std::vector<std::array<double, memoryParameterCount>> partGradients(std::size_t(parts), std::array<double, memoryParameterCount>{});
    std::vector<qsizetype> batch;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        std::shuffle(order.begin(), order.end(), random);
        std::size_t next = 0;
        for (qsizetype b = 0; b < batchesPerEpoch; ++b) {
            // The last batch of an epoch takes the items left.
            batch.clear();
            qsizetype predictions = 0;
            while (next < order.size() && (b + 1 == batchesPerEpoch || predictions < options.batchPredictions)) {
                batch.push_back(order[next]);
                predictions += histories.predictionsOf(order[next]);
                ++next;
            }
            if (predictions == 0)
                continue;
            const auto w = gradientnumber::variablesOf(parameters);
            const int batchParts = std::min<int>(parts, int(batch.size()));
            inParts(batchParts, [&](int part) {
                GradientNumber sum(0.0);
                for (std::size_t i = std::size_t(part); i < batch.size(); i += std::size_t(batchParts))
                    sum = sum + itemLoss<GradientNumber>(w, histories.item(batch[i]));
                partGradients[std::size_t(part)] = sum.gradient;
            });
            std::array<double, memoryParameterCount> gradient{};
            for (int part = 0; part < batchParts; ++part) {
                for (std::size_t i = 0; i < gradient.size(); ++i)
                    gradient[i] += partGradients[std::size_t(part)][i] / double(predictions);
            }
            // The soft pull towards the start weighs like a single answer: it keeps a
            // parameter the answers say little about near its start, and gives way to
            // what many answers say.
            const double pull = 1.0 / double(histories.predictionCount());
            for (std::size_t i = 0; i < gradient.size(); ++i)
                gradient[i] += 2.0 * (parameters[i] - start[i]) / (usualSpread[i] * usualSpread[i]) * pull;
            const double rate =
                options.learningRate * 0.5 * (1.0 + std::cos(std::numbers::pi * double(stepsDone) / double(totalSteps)));
            adam.step(parameters, gradient, rate);
            parameters = clampedToBounds(parameters);
            ++stepsDone;
            if (progress && !progress(stepsDone, totalSteps)) {
                result.cancelled = true;
                return result;
            }
        }
    }
    result.parameters = parameters;
    result.lossAfter = memoryLogLoss(histories, parameters);
    result.fitted = true;
    return result;
}
