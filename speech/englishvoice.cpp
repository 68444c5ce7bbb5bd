/*
 * Picks the voice that reads the English and converts the speech rate. Each preference is a full
 * pass over the list, so a later voice from a preferred country beats an earlier one from a less
 * preferred country.
 */
#include "speech/englishvoice.h"

#include "speech/speechsettings.h"

#include <algorithm>

namespace {
bool speaksEnglish(const VoiceChoice& voice)
{
    return voice.locale.language() == QLocale::English;
}

// AnyTerritory matches an English voice of whatever country; among equals the first listed wins.
std::optional<std::size_t> firstOf(const std::vector<VoiceChoice>& voices, QLocale::Territory territory)
{
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (speaksEnglish(voices[i]) && (territory == QLocale::AnyTerritory || voices[i].locale.territory() == territory))
            return i;
    }
    return std::nullopt;
}
}

std::optional<std::size_t> chooseEnglishVoice(const std::vector<VoiceChoice>& voices, const QString& wanted,
                                              const QLocale& system)
{
    if (!wanted.isEmpty()) {
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (speaksEnglish(voices[i]) && voices[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    if (system.language() == QLocale::English) {
        if (const auto own = firstOf(voices, system.territory()))
            return own;
    }
    for (const QLocale::Territory territory :
         {QLocale::UnitedStates, QLocale::UnitedKingdom, QLocale::AnyTerritory}) {
        if (const auto found = firstOf(voices, territory))
            return found;
    }
    return std::nullopt;
}

// Clamps first, so 25 gives 1. Dividing by a double keeps -5 at -0.5 instead of 0.
double serviceRate(int settingsRate)
{
    return std::clamp(settingsRate, slowestSpeechRate, fastestSpeechRate) / double(fastestSpeechRate);
}
