#pragma once

#include "wordtest/leniency.h"

#include <QString>

// The lenient rules in the settings file's section [Test]: the keys IgnoreCase,
// IgnoreWidth, KanaAsOne, Alternatives and OptionalParts, each "1" (on) or "0" (off).
// A missing file, section or key is off, and so is a value that is no integer or 0.
JudgingRules readJudgingRules(const QString& settingsPath);
// Writes the five keys, every other line of the file staying as it is; throws
// Error CannotWrite at the first key that fails, as ProfileFile
// does.
void writeJudgingRules(const QString& settingsPath, const JudgingRules& rules);
