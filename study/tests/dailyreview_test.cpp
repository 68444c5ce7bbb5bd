// The daily review: exactly the items due today, the lowest recall first, then as
// many never-asked items as the day still has room for.
#include "study/dailyreview.h"

#include <gtest/gtest.h>

namespace {

ItemMemory memoryOf(double stability, qint64 firstDay, qint64 lastDay)
{
    ItemMemory memory;
    memory.state = {stability, 5.0};
    memory.firstDay = firstDay;
    memory.lastDay = lastDay;
    memory.answers = 2;
    return memory;
}

TEST(DailyReview, AsksTheDueItemsWeakestFirstThenTheDaysNewOnes)
{
    const qint64 today = 20000;
    // Due after 2, 15, 1, 40 days at a retention of 0.90 (the stability, rounded).
    const ItemMemory dueTenDaysAgo = memoryOf(2.3065, 19900, 19990);     // recall 0.774
    const ItemMemory dueLater = memoryOf(15.0, 19900, 19995);            // due on day 20010
    const ItemMemory dueToday = memoryOf(0.212, 19900, 19999);           // recall 0.766
    const ItemMemory dueTodayStrong = memoryOf(40.0, 19900, 19960);      // recall 0.900
    const ItemMemory newToday = memoryOf(2.3065, today, today);          // learnt today
    std::vector<ReviewCandidate> candidates = {
        {1, &dueTenDaysAgo}, {2, &dueLater}, {3, &dueToday}, {4, &dueTodayStrong}, {5, &newToday},
    };
    for (qint32 id = 100; id < 112; ++id)
        candidates.push_back({id, nullptr});

    struct Case
    {
        const char* name;
        int newPerDay;
        std::vector<qint32> fresh;
    };
    const Case cases[] = {
        {"ten a day, one learnt already", 10, {100, 101, 102, 103, 104, 105, 106, 107, 108}},
        {"one a day, learnt already", 1, {}},
        {"none", 0, {}},
        {"more than there are", 50, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DailyReview review = dailyReview(candidates, today, MemoryModel(), 0.9, c.newPerDay);
        EXPECT_EQ(review.due, (std::vector<qint32>{3, 1, 4}));
        EXPECT_EQ(review.fresh, c.fresh);
        EXPECT_EQ(review.size(), qsizetype(3 + c.fresh.size()));
    }

    // In rounds of ten.
    const DailyReview review = dailyReview(candidates, today, MemoryModel(), 0.9, 10);
    EXPECT_EQ(review.round(0), (std::vector<qint32>{3, 1, 4, 100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(review.round(1), (std::vector<qint32>{107, 108}));
    EXPECT_TRUE(review.round(2).empty());

    // A lower retention leaves the strong item for later (0.80: after 133 days); a
    // higher one makes the item due in 15 days due already (0.97: after 3 days, its
    // recall 0.957 now).
    EXPECT_EQ(dailyReview(candidates, today, MemoryModel(), 0.8, 0).due, (std::vector<qint32>{3, 1}));
    EXPECT_EQ(dailyReview(candidates, today, MemoryModel(), 0.97, 0).due, (std::vector<qint32>{3, 1, 4, 2}));
}

}
