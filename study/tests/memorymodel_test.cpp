// The memory model's states, recall and due days. The expected numbers were worked
// from the model's formulas by memory_expected.py beside this file (run once; its
// output is the tables below), not taken from this program's output.
#include "study/learningday.h"
#include "study/memorymodel.h"
#include "study/memorystates.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Answered
{
    // Needs its UTC offset: the learning day is worked out in the offset written here, not in that
    // of the machine running the test.
    const char* time;  // as the record writes it
    bool right;
};

ItemAnswer answerAt(const char* time, bool right, qint32 item = 0)
{
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate);
    // Qt gives the offset in seconds and ItemAnswer holds minutes: +09:00 is 32400 seconds, stored
    // as 540, and -07:00 is stored as -420.
    return {moment.toSecsSinceEpoch(), item, qint16(moment.offsetFromUtc() / 60), right};
}

// Within 4 significant digits and a little more.
void expectClose(double actual, double expected)
{
    // The tolerance is relative, about 0.0029 for an expected 143.638; the small constant keeps it
    // above zero when 0 is expected.
    EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-5 + 1e-9);
}

// Sends each short history through memoryStates as item 0 and compares the final state, so the
// learning day, the choice of rule and the formulas are tested together.
TEST(MemoryStates, FollowTheFormulasThroughAnItemsAnswers)
{
    struct Case
    {
        const char* name;
        std::vector<Answered> answers;
        double stability;
        double difficulty;
    };
    // The first answer gives w2 = 2.3065 when right and w0 = 0.212 when wrong. A right answer on
    // the same day would multiply 2.3065 by about 0.994, which the rule raises to 1, while 0.212
    // grows by 1.164 to 0.2467. The long history has gaps of 2, 40, 0, 200 and 731 days. In the
    // flight cases the hours mislead: eastward 18 hours pass within one learning day, westward 4
    // hours reach the next.
    const Case cases[] = {
        {"first right", {{"2026-05-01T21:00:00+09:00", true}}, 2.3065, 2.11810397},
        {"first wrong", {{"2026-05-01T21:00:00+09:00", false}}, 0.212, 6.4133},
        {"wrong then right the same evening",
         {{"2026-05-01T21:00:00+09:00", false}, {"2026-05-01T21:05:00+09:00", true}},
         0.2466891878,
         6.402115069},
        {"three right the same day (the stability never falls)",
         {{"2026-05-01T08:00:00+09:00", true}, {"2026-05-01T12:00:00+09:00", true}, {"2026-05-01T23:00:00+09:00", true}},
         2.3065,
         2.104331391},
        {"right, then wrong the same day",
         {{"2026-05-01T08:00:00+09:00", true}, {"2026-05-01T09:00:00+09:00", false}},
         0.7750839829,
         7.394502741},
        {"right on two days",
         {{"2026-05-01T21:00:00+09:00", true}, {"2026-05-02T21:00:00+09:00", true}},
         7.315300744,
         2.111214236},
        {"long gaps, a lapse and its same-day repair",
         {{"2026-01-01T10:00:00+09:00", true},
          {"2026-01-03T10:00:00+09:00", true},
          {"2026-02-12T10:00:00+09:00", false},
          {"2026-02-12T10:10:00+09:00", true},
          {"2026-08-31T10:00:00+09:00", true},
          {"2028-08-31T10:00:00+09:00", true}},
         143.638169,
         7.355783005},
        {"03:59 is the day before",
         {{"2026-05-01T21:00:00+09:00", true}, {"2026-05-02T03:59:59+09:00", true}},
         2.3065,
         2.111214236},
        {"04:00 begins the next day",
         {{"2026-05-01T21:00:00+09:00", true}, {"2026-05-02T04:00:00+09:00", true}},
         7.315300744,
         2.111214236},
        {"01:30 belongs to the day before",
         {{"2026-05-01T01:30:00+09:00", true}, {"2026-05-01T05:00:00+09:00", true}},
         7.315300744,
         2.111214236},
        {"flight east: the same day where it was given",
         {{"2026-05-01T20:00:00+09:00", true}, {"2026-05-01T22:00:00-07:00", true}},
         2.3065,
         2.111214236},
        {"flight west: the next day where it was given",
         {{"2026-05-01T10:00:00-07:00", true}, {"2026-05-02T06:00:00+09:00", true}},
         7.315300744,
         2.111214236},
    };
    const MemoryModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ItemAnswer> answers;
        for (const Answered& answered : c.answers)
            answers.push_back(answerAt(answered.time, answered.right));
        const std::vector<ItemMemory> memories = memoryStates(answers, 1, model);
        // Stops the test before memories[0] is read from a vector of the wrong size.
        ASSERT_EQ(memories.size(), 1u);
        // Shows that no answer was skipped, which a close stability alone might not reveal.
        EXPECT_EQ(memories[0].answers, qint32(c.answers.size()));
        expectClose(memories[0].state.stability, c.stability);
        expectClose(memories[0].state.difficulty, c.difficulty);
    }
}

// Two items share the time of their first answer and lie mixed in the log, so a state leaking from
// one to the other, or a fold in the given order, would change the numbers below.
TEST(MemoryStates, KeepItemsApartAndFoldEachInTimeOrder)
{
    // Item 1's answers come out of order (a record merged from two machines), item 0's
    // lie between them, item 2 is never asked.
    const std::vector<ItemAnswer> answers = {
        answerAt("2026-05-02T21:00:00+09:00", true, 1),
        answerAt("2026-05-01T21:00:00+09:00", false, 0),
        answerAt("2026-05-01T21:00:00+09:00", true, 1),
        answerAt("2026-05-01T21:05:00+09:00", true, 0),
    };
    const std::vector<ItemMemory> memories = memoryStates(answers, 3, MemoryModel());
    ASSERT_EQ(memories.size(), 3u);
    // Wrong, then right five minutes later: the same value as in the single-item case above.
    expectClose(memories[0].state.stability, 0.2466891878);
    // This value needs the sort. Folded as listed, the second answer would lie a day before the
    // first, count as the same day and leave the stability at 2.3065.
    expectClose(memories[1].state.stability, 7.315300744);
    EXPECT_EQ(memories[1].lastDay, learningDayOf(answerAt("2026-05-02T21:00:00+09:00", true).time, 9 * 3600));
    // An item without answers still has its place in the result, so that the index stays the
    // item's number.
    EXPECT_FALSE(memories[2].wasAsked());
}

TEST(LearningDay, BeginsAtFourInTheAnswersOwnOffset)
{
    struct Case
    {
        const char* time;
        QDate day;
    };
    // The pairs around 04:00 fix the boundary to the second, and two cases cross a month's and a
    // year's end. In the 1970 case the time less four hours is negative, so a day count that
    // truncated towards zero would come out a day late.
    const Case cases[] = {
        {"2026-05-01T04:00:00+09:00", QDate(2026, 5, 1)},
        {"2026-05-01T03:59:59+09:00", QDate(2026, 4, 30)},
        {"2026-05-01T01:30:00+09:00", QDate(2026, 4, 30)},
        {"2026-05-01T23:59:59+09:00", QDate(2026, 5, 1)},
        {"2026-05-01T22:00:00-07:00", QDate(2026, 5, 1)},  // already May 2 in Japan
        {"2026-01-01T02:00:00+00:00", QDate(2025, 12, 31)},
        {"1970-01-01T03:00:00+00:00", QDate(1969, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const ItemAnswer answer = answerAt(c.time, true);
        // Compares calendar dates rather than day numbers, so learningDayOf and dateOfLearningDay
        // are tested as a pair.
        EXPECT_EQ(dateOfLearningDay(learningDayOf(answer.time, answer.utcOffsetMinutes * 60)), c.day);
    }
}

// Checks the curve at its fixed points and between them: 1 at day 0 whatever the stability, and
// 0.9 when the days equal the stability, as for 40 and 40.
TEST(MemoryModel, RecallFallsAlongTheForgettingCurve)
{
    struct Case
    {
        double stability;
        double days;
        double recall;
    };
    const Case cases[] = {
        {2.3065, 0, 1.0},           {2.3065, 1, 0.9468474994}, {2.3065, 3, 0.8809479558},
        {2.3065, 30, 0.6675263339}, {0.212, 1, 0.7661957302},  {0.212, 30, 0.4668712815},
        {40.0, 3, 0.9891193613},    {40.0, 30, 0.9185229046},  {40.0, 40, 0.9},
    };
    const MemoryModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stability " << c.stability << ", " << c.days << " days");
        expectClose(model.recall(c.days, c.stability), c.recall);
    }
}

// Tests the exact interval and the whole days made from it side by side, so a failure shows
// whether the curve or the rounding is off.
TEST(MemoryModel, DueDaysFollowTheDesiredRetention)
{
    struct Case
    {
        double stability;
        double retention;
        double interval;
        int dueAfter;
    };
    // For one retention the interval grows in proportion to the stability: at 0.80 it is about
    // 3.316 times as long, 49.74 days for 15 and 1326.4 for 400. The rounding goes both ways,
    // 49.74 to 50 and 2.3065 to 2, and 0.085 is lifted from 0 to the least of 1.
    const Case cases[] = {
        {2.3065, 0.80, 7.648261247, 8},  {2.3065, 0.90, 2.3065, 2},  {2.3065, 0.95, 0.9285016231, 1},
        {0.212, 0.80, 0.7029834747, 1},  {0.212, 0.90, 0.212, 1},    {0.212, 0.95, 0.0853424427, 1},
        {15.0, 0.80, 49.73939679, 50},   {15.0, 0.90, 15.0, 15},     {15.0, 0.95, 6.03838038, 6},
        {400.0, 0.80, 1326.383914, 1326}, {400.0, 0.90, 400.0, 400}, {400.0, 0.95, 161.0234768, 161},
    };
    const MemoryModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stability " << c.stability << ", retention " << c.retention);
        expectClose(model.intervalDays(c.stability, c.retention), c.interval);
        EXPECT_EQ(model.dueAfterDays(c.stability, c.retention), c.dueAfter);
    }
}

TEST(MemoryModel, OutlookCountsWholeLearningDaysFromTheLastAnswer)
{
    const MemoryModel model;
    ItemMemory memory;
    memory.state = {15.0, 5.0};
    memory.lastDay = 20000;
    // Any count above 0 will do; with 0 the outlook would come back empty, whatever the state
    // holds.
    memory.answers = 3;
    const MemoryOutlook sameDay = memoryOutlook(memory, 20000, model, 0.9);
    // Exact equality holds here: with no days elapsed the curve takes the log of 1, which is 0,
    // and exp(0) is exactly 1.
    EXPECT_EQ(sameDay.recall, 1.0);
    EXPECT_EQ(sameDay.dueDay, 20015);
    // At 0.8 a stability of 15 gives 49.74 days, rounded to 50, so day 20050 is the due day
    // itself. Recall has by then slipped just under 0.8, hence the narrow range expected below.
    const MemoryOutlook later = memoryOutlook(memory, 20050, model, 0.8);
    EXPECT_LT(later.recall, 0.8);
    EXPECT_GT(later.recall, 0.799);
    EXPECT_EQ(later.dueDay, 20050);
    // A never-asked item gets the default outlook, so its due day of 0 is no real date; callers
    // have to ask wasAsked first.
    EXPECT_EQ(memoryOutlook(ItemMemory{}, 20000, model, 0.9).dueDay, 0);
}

}
