#pragma once

#include <QDate>
#include <QtGlobal>

// A learning day runs from 04:00 to 04:00 local time, so that an answer given at
// 01:30 belongs to the evening before. Days are numbered from 1970-01-01.
inline constexpr int learningDayStartHour = 4;

// The learning day of a moment (seconds since the epoch) at the place whose offset
// from UTC (seconds) it was written with.
qint64 learningDayOf(qint64 utcSeconds, int utcOffsetSeconds);
// The calendar date a learning day is named by.
QDate dateOfLearningDay(qint64 day);
