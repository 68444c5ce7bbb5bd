#pragma once

#include "study/memoryparameters.h"

#include <QString>

// The review's keys of the settings file, section [Review]:
//   Retention=0.90     the recall the next review is due at (0.70 to 0.97)
//   Parameters=...     the memory model's 21 parameters, fitted to the learner
//   NewPerDay=10       items never asked that the daily review takes in a day (0 to 9999)
inline constexpr double defaultRetention = 0.9;
inline constexpr double lowestRetention = 0.7;
inline constexpr double highestRetention = 0.97;
inline constexpr int defaultNewPerDay = 10;
inline constexpr int mostNewPerDay = 9999;

struct ReviewSettings
{
    double retention = defaultRetention;
    int newPerDay = defaultNewPerDay;
    MemoryParameters parameters = defaultMemoryParameters();
    // Whether the parameters came from the file (fitted once) rather than the defaults.
    bool fitted = false;
};

// Reads [Review]: a missing or bad retention (no number, or outside 0.70 to 0.97)
// is 0.90; missing or bad parameters (not 21 numbers) are the defaults; a missing or
// bad count of new items a day (no whole number from 0 to 9999) is 10. Never
// fails, never writes.
ReviewSettings readReviewSettings(const QString& path);
// Writes [Review] Parameters, every other line of the file staying as it is; throws
// as ProfileFile::writeString.
void writeFittedParameters(const QString& path, const MemoryParameters& parameters);
