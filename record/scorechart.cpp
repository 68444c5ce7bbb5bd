#include "record/scorechart.h"

#include <algorithm>

namespace {
constexpr qint64 day = 86400;
// The margin on either side of the time axis, in parts of its span.
constexpr qint64 timeMarginParts = 20;
constexpr qint64 oneDayMargin = 2 * 3600;
// The margin beyond 0 and 100 on the score axis.
constexpr double scoreMargin = 6;

qint64 localDay(qint64 time, int localOffset)
{
    const qint64 local = time + localOffset;
    return local >= 0 ? local / day : (local - day + 1) / day;
}
}

ScoreChart scoreChart(const std::vector<TestScore>& tests, qint64 from, qint64 now, int localOffset)
{
    ScoreChart chart;
    chart.scoreFrom = -scoreMargin;
    chart.scoreTo = 100 + scoreMargin;

    std::vector<TestScore> shown;
    for (const TestScore& test : tests) {
        if (test.time >= from)
            shown.push_back(test);
    }
    qint64 first = now;
    qint64 last = now;
    for (const TestScore& test : shown) {
        chart.scores.push_back({test.time, double(test.score())});
        first = std::min(first, test.time);
        last = std::max(last, test.time);
    }
    qint64 previousDay = 0;
    for (const DailyMean& mean : dailyMeans(shown, localOffset)) {
        const qint64 noon = mean.day * day + day / 2 - localOffset;
        if (chart.meanRuns.empty() || mean.day != previousDay + 1)
            chart.meanRuns.emplace_back();
        chart.meanRuns.back().push_back({noon, mean.mean});
        previousDay = mean.day;
        first = std::min(first, noon);
        last = std::max(last, noon);
    }

    // Less than a day: the local day that holds it all, or else a day around it.
    if (last - first < day) {
        const qint64 firstDay = localDay(first, localOffset);
        chart.oneDay = firstDay == localDay(last, localOffset);
        if (chart.oneDay) {
            first = firstDay * day - localOffset;
        } else {
            first = (first + last) / 2 - day / 2;
        }
        last = first + day;
    }
    const qint64 margin = chart.oneDay ? oneDayMargin : (last - first) / timeMarginParts;
    chart.timeFrom = first - margin;
    chart.timeTo = last + margin;
    return chart;
}
