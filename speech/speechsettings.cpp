/*
 * Carries the speech settings to and from one section of the settings file through ProfileFile;
 * reading and writing share the key names below, so what one writes the other finds.
 */
#include "speech/speechsettings.h"

#include "formats/profilefile.h"

#include <algorithm>

namespace {
const QString section = QStringLiteral("Speech");
const QString voiceKey = QStringLiteral("Voice");
const QString rateKey = QStringLiteral("Rate");
const QString autoKey = QStringLiteral("Auto");
}

SpeechSettings readSpeechSettings(const QString& settingsPath)
{
    const ProfileFile file(settingsPath);
    SpeechSettings settings;
    settings.voice = file.readString(section, voiceKey);
    // Rate=99 becomes 10 and Rate=-40 becomes -10.
    settings.rate = std::clamp(file.readInteger(section, rateKey, 0), slowestSpeechRate, fastestSpeechRate);
    settings.automatic = file.readInteger(section, autoKey, 0) != 0;
    return settings;
}

// The rate is written as it stands; the limits are applied when it is read back.
void writeSpeechSettings(const QString& settingsPath, const SpeechSettings& settings)
{
    ProfileFile(settingsPath)
        .writeStrings({{section, voiceKey, settings.voice},
                       {section, rateKey, QString::number(settings.rate)},
                       {section, autoKey, settings.automatic ? QStringLiteral("1") : QStringLiteral("0")}});
}
