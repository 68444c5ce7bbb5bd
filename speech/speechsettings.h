#pragma once

#include <QString>

// How the English is spoken: the settings file's section [Speech]. Voice is the name
// of a voice of the speech service (empty: an English voice chosen by the locale),
// Rate the speed from -10 (slowest) through 0 (the voice's own) to 10 (fastest), and
// Auto=1 speaks the test's English by itself (off unless set).
struct SpeechSettings
{
    QString voice;
    int rate = 0;
    bool automatic = false;
    bool operator==(const SpeechSettings&) const = default;
};

inline constexpr int slowestSpeechRate = -10;
inline constexpr int fastestSpeechRate = 10;

// Reads [Speech] Voice, Rate and Auto; a missing file, section or key keeps the
// default, a rate outside -10..10 is taken to the nearer end.
SpeechSettings readSpeechSettings(const QString& settingsPath);
// Writes the three keys, every other line of the file staying as it is; throws
// Error CannotWrite as ProfileFile does, the file then as it was.
void writeSpeechSettings(const QString& settingsPath, const SpeechSettings& settings);
