#include "study/learningday.h"

qint64 learningDayOf(qint64 utcSeconds, int utcOffsetSeconds)
{
    const qint64 local = utcSeconds + utcOffsetSeconds - qint64(learningDayStartHour) * 3600;
    // Whole days, rounded down also before the epoch.
    return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

QDate dateOfLearningDay(qint64 day)
{
    return QDate(1970, 1, 1).addDays(day);
}
