#pragma once

#include "record/recordfigures.h"

#include <vector>

// What the chart of test scores draws, worked out without a window: the points, the
// daily means and the ranges of both axes.

struct ChartPoint
{
    qint64 time = 0;  // seconds since the epoch
    double score = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ScoreChart
{
    // The time axis, in seconds since the epoch: every point and now inside it with a
    // margin on both sides, and at least a day between its ends.
    qint64 timeFrom = 0;
    qint64 timeTo = 0;
    // Everything lies in one local day: the axis is that day and two hours on either
    // side, so that ticks every four hours fall on whole hours.
    bool oneDay = false;
    // The score axis: 0 to 100 with a margin, so that a point on 0 or 100 is drawn whole.
    double scoreFrom = 0;
    double scoreTo = 100;
    // One point a test from the chart's start on, in the record's order.
    std::vector<ChartPoint> scores;
    // The mean of each day with tests, at its local noon, in runs of days that follow
    // each other: a line joins the means of one run, none crosses a day without tests,
    // and a run of one day is a point of its own.
    std::vector<std::vector<ChartPoint>> meanRuns;
};

// The chart of the tests from `from` on (0: all of them), read at now, local time
// localOffset seconds ahead of UTC. The time axis spans the tests (and now), not the
// whole of the time asked for, so that the tests of a first day stand apart; tests of
// one local day span that day.
ScoreChart scoreChart(const std::vector<TestScore>& tests, qint64 from, qint64 now, int localOffset);
