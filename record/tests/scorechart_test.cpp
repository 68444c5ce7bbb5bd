/*
 * Feeds hand-built test scores to scoreChart with a fixed now and a fixed local offset, then
 * checks the points, the daily means and the axes that come back. Instants are counted in seconds
 * from one local midnight, so expected values read as hours and days around it. Each chart first
 * passes through expectInside, then through the checks particular to its case.
 */
#include "record/scorechart.h"

#include <gtest/gtest.h>

namespace {
constexpr qint64 day = 86400;
constexpr qint64 hour = 3600;
// Japan: local time nine hours ahead. Local midnight of some day, and that day's 15:00.
constexpr int offset = 9 * 3600;
// Local midnight is 15:00 UTC of the day before, as the offset is taken from a whole number of UTC
// days.
constexpr qint64 midnight = 20'600 * day - offset;
constexpr qint64 afternoon = midnight + 15 * hour;

TestScore testAt(qint64 time, int right)
{
    // Out of ten questions, so 4 right is a score of 40.
    return {time, 10, right};
}

// Every point and every mean inside the axes, none on their edges.
void expectInside(const ScoreChart& chart)
{
    EXPECT_LT(chart.scoreFrom, 0);
    EXPECT_GT(chart.scoreTo, 100);
    EXPECT_GE(chart.timeTo - chart.timeFrom, day);
    // Only the time is compared here; the score axis is checked above against the whole range from
    // 0 to 100.
    auto inside = [&](const ChartPoint& point) {
        EXPECT_GT(point.time, chart.timeFrom);
        EXPECT_LT(point.time, chart.timeTo);
    };
    for (const ChartPoint& point : chart.scores)
        inside(point);
    for (const auto& run : chart.meanRuns) {
        for (const ChartPoint& point : run)
            inside(point);
    }
}
}

TEST(ScoreChart, OneTestIsAPointAndItsDaysMeanInsideItsDay)
{
    const ScoreChart chart = scoreChart({testAt(midnight + 10 * hour, 10)}, 0, afternoon, offset);
    expectInside(chart);
    EXPECT_EQ(chart.scores, (std::vector<ChartPoint>{{midnight + 10 * hour, 100}}));
    ASSERT_EQ(chart.meanRuns.size(), 1u);
    EXPECT_EQ(chart.meanRuns[0], (std::vector<ChartPoint>{{midnight + 12 * hour, 100}}));
    // The local day with two hours on each side.
    EXPECT_TRUE(chart.oneDay);
    EXPECT_EQ(chart.timeFrom, midnight - 2 * hour);
    EXPECT_EQ(chart.timeTo, midnight + day + 2 * hour);
}

TEST(ScoreChart, TestsOfOneDaySpanThatDayAlsoInTheViewOfThirtyDays)
{
    // The first test, 30 seconds after local midnight, still falls on the previous UTC day, so
    // days split without the offset would give two means. The scores 100, 0 and 50 average 50.
    const std::vector<TestScore> tests = {testAt(midnight + 30, 10), testAt(midnight + 10 * hour, 0),
                                          testAt(midnight + 10 * hour + 20 * 60, 5)};
    for (const qint64 from : {qint64(0), afternoon - 30 * day}) {
        const ScoreChart chart = scoreChart(tests, from, afternoon, offset);
        expectInside(chart);
        EXPECT_EQ(chart.scores.size(), 3u);
        ASSERT_EQ(chart.meanRuns.size(), 1u);
        ASSERT_EQ(chart.meanRuns[0].size(), 1u);
        EXPECT_DOUBLE_EQ(chart.meanRuns[0][0].score, 50);
        EXPECT_LT(chart.timeTo - chart.timeFrom, 2 * day);
    }
    // Read the next morning, the axis reaches to now.
    const ScoreChart later = scoreChart(tests, 0, midnight + day + 8 * hour, offset);
    expectInside(later);
    EXPECT_FALSE(later.oneDay);
    EXPECT_GT(later.timeTo, midnight + day + 8 * hour);
}

TEST(ScoreChart, AGapOfWeeksSplitsTheMeansAndAnOlderTestStaysOutOfTheLastDays)
{
    const std::vector<TestScore> tests = {
        testAt(midnight - 40 * day, 10),                // before the last 30 days
        testAt(midnight - 20 * day + 9 * hour, 4),      // two days in a row
        testAt(midnight - 20 * day + 20 * hour, 6),
        testAt(midnight - 19 * day + 9 * hour, 8),
        testAt(midnight - 19 * day + 23 * hour + 30 * 60, 7),  // late, still that day
        testAt(midnight + 9 * hour, 9),                 // three weeks later
    };
    const ScoreChart recent = scoreChart(tests, afternoon - 30 * day, afternoon, offset);
    expectInside(recent);
    EXPECT_EQ(recent.scores.size(), 5u);
    ASSERT_EQ(recent.meanRuns.size(), 2u);
    ASSERT_EQ(recent.meanRuns[0].size(), 2u);
    // (40 + 60) / 2 is 50, and (80 + 70) / 2 below is 75.
    EXPECT_DOUBLE_EQ(recent.meanRuns[0][0].score, 50);
    EXPECT_DOUBLE_EQ(recent.meanRuns[0][1].score, 75);
    // Exactly a day apart although the tests' hours differ, as a mean stands at its day's local
    // noon.
    EXPECT_EQ(recent.meanRuns[0][1].time - recent.meanRuns[0][0].time, day);
    EXPECT_EQ(recent.meanRuns[1], (std::vector<ChartPoint>{{midnight + 12 * hour, 90}}));
    EXPECT_GT(recent.timeFrom, midnight - 30 * day);

    const ScoreChart whole = scoreChart(tests, 0, afternoon, offset);
    expectInside(whole);
    EXPECT_EQ(whole.scores.size(), 6u);
    // The test 40 days back now forms a run of its own.
    EXPECT_EQ(whole.meanRuns.size(), 3u);
    EXPECT_LT(whole.timeFrom, midnight - 40 * day);
}

TEST(ScoreChart, WithoutTestsTheAxesStillSpanADayAroundNow)
{
    const ScoreChart chart = scoreChart({}, 0, afternoon, offset);
    expectInside(chart);
    EXPECT_TRUE(chart.scores.empty());
    EXPECT_TRUE(chart.meanRuns.empty());
    EXPECT_LT(chart.timeFrom, afternoon);
    EXPECT_GT(chart.timeTo, afternoon);
}
