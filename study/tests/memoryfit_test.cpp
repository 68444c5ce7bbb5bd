// The fit: from a log made with known parameters, it finds parameters that predict
// that log as well as the true ones do, and clearly better than the defaults.
#include "study/memoryfit.h"
#include "study/memorymodel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A learner whose memory follows the model with the given parameters: items learnt
// on random days, each asked again after roughly the interval for a retention that
// varies, sometimes much earlier or later, a wrong answer often asked again the same
// day; each answer right with the probability the true model gives.
std::vector<ItemAnswer> synthesisedLog(const MemoryParameters& truth, int items, int answersPerItem, unsigned seed)
{
    const MemoryModel model(truth);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ItemAnswer> answers;
    const qint64 start = 1'767'225'600;  // 2026-01-01 00:00 UTC
    for (int item = 0; item < items; ++item) {
        qint64 day = qint64(unit(random) * 60);
        bool right = unit(random) < 0.6;
        MemoryState state = model.firstState(right ? Grade::Good : Grade::Again);
        answers.push_back({start + day * 86400 + 10 * 3600, item, 0, right});
        for (int n = 1; n < answersPerItem; ++n) {
            int elapsed = 0;
            if (right || unit(random) < 0.5) {
                const double retention = 0.7 + 0.25 * unit(random);
                const double spread = 0.3 + 2.5 * unit(random);
                elapsed = std::max(1, int(model.intervalDays(state.stability, retention) * spread + 0.5));
            }
            const double recall = elapsed == 0 ? 0.95 : model.recall(elapsed, state.stability);
            right = unit(random) < recall;
            day += elapsed;
            state = model.nextState(state, elapsed, right ? Grade::Good : Grade::Again);
            answers.push_back({start + day * 86400 + 10 * 3600 + n * 60, item, 0, right});
        }
    }
    return answers;
}

MemoryParameters withChanges(std::initializer_list<std::pair<int, double>> changes)
{
    MemoryParameters parameters = defaultMemoryParameters();
    for (const auto& [index, value] : changes)
        parameters[std::size_t(index)] = value;
    return parameters;
}

TEST(MemoryFit, RecoversParametersALogWasMadeWith)
{
    struct Case
    {
        const char* name;
        MemoryParameters truth;
    };
    const Case cases[] = {
        {"a flatter forgetting curve, faster growth",
         withChanges({{20, 0.5}, {8, 2.3}, {2, 4.0}, {0, 0.6}, {11, 2.2}})},
        {"a steep curve, hard words, little growth",
         withChanges({{20, 0.25}, {4, 8.5}, {8, 1.3}, {9, 0.35}, {10, 1.4}, {2, 1.2}})},
        {"forgets fast after a lapse, same day helps much",
         withChanges({{11, 0.5}, {13, 0.7}, {14, 0.4}, {17, 1.2}, {18, 0.4}, {19, 0.2}, {20, 0.45}})},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FitHistories histories(synthesisedLog(c.truth, 1500, 12, seed++));
        ASSERT_GT(histories.predictionCount(), minimumFitAnswers);
        const MemoryFitResult result = fitMemoryParameters(histories);
        ASSERT_TRUE(result.fitted);
        const double trueLoss = memoryLogLoss(histories, c.truth);
        const double defaultLoss = memoryLogLoss(histories, defaultMemoryParameters());
        EXPECT_DOUBLE_EQ(result.lossBefore, defaultLoss);
        EXPECT_DOUBLE_EQ(result.lossAfter, memoryLogLoss(histories, result.parameters));
        // The log tells the truth from the defaults, and the fit predicts it as well as
        // the truth does (a little better, even: it is fitted to this very log).
        EXPECT_GT(defaultLoss - trueLoss, 0.008);
        EXPECT_LE(result.lossAfter, trueLoss + 0.001) << "defaults " << defaultLoss << ", truth " << trueLoss;
        EXPECT_LT(result.lossAfter, defaultLoss - 0.007) << "truth " << trueLoss;
        EXPECT_EQ(result.parameters, clampedToBounds(result.parameters));
    }
}

TEST(MemoryFit, TooFewAnswersOrACancelLeaveTheStart)
{
    const MemoryParameters truth = withChanges({{20, 0.5}});
    // 30 items of 12 answers: fewer than 400 of them follow a whole day.
    const FitHistories few(synthesisedLog(truth, 30, 12, 7));
    ASSERT_LT(few.predictionCount(), minimumFitAnswers);
    const MemoryFitResult tooFew = fitMemoryParameters(few);
    EXPECT_FALSE(tooFew.fitted);
    EXPECT_EQ(tooFew.parameters, defaultMemoryParameters());
    EXPECT_EQ(tooFew.lossAfter, tooFew.lossBefore);

    const FitHistories enough(synthesisedLog(truth, 300, 12, 8));
    int calls = 0;
    const MemoryFitResult cancelled = fitMemoryParameters(enough, {}, [&](int done, int total) {
        EXPECT_LE(done, total);
        return ++calls < 3;
    });
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.fitted);
    EXPECT_EQ(cancelled.parameters, defaultMemoryParameters());
}

TEST(FitHistories, PredictOnlyTheFirstAnswerOfALearningDayAfterTheItemsFirst)
{
    const qint64 day = 86400;
    const qint64 noon = 1'767'268'800;  // 2026-01-01 12:00 UTC
    const std::vector<ItemAnswer> answers = {
        {noon, 0, 0, false},           {noon + 600, 0, 0, true},       // first day: nothing to predict
        {noon + day, 0, 0, true},      {noon + day + 60, 0, 0, true},  // one prediction
        {noon + 3 * day, 0, 0, false},                                 // one
        {noon, 1, 0, true},                                            // item 1: only its first
        {noon + 5 * day, 2, 0, true},  {noon + 2 * day, 2, 0, false},  // item 2 out of order: one
    };
    const FitHistories histories(answers);
    EXPECT_EQ(histories.predictionCount(), 3);
    ASSERT_EQ(histories.itemCount(), 2);
    const auto item0 = histories.item(0);
    ASSERT_EQ(item0.size(), 5u);
    EXPECT_EQ(item0[0].elapsedDays, -1);
    EXPECT_EQ(item0[1].elapsedDays, 0);
    EXPECT_EQ(item0[2].elapsedDays, 1);
    EXPECT_EQ(item0[3].elapsedDays, 0);
    EXPECT_EQ(item0[4].elapsedDays, 2);
    const auto item2 = histories.item(1);
    ASSERT_EQ(item2.size(), 2u);
    EXPECT_FALSE(item2[0].right);
    EXPECT_EQ(item2[1].elapsedDays, 3);
    EXPECT_TRUE(item2[1].right);
}

}
