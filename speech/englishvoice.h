#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// A voice as the speech service lists it.
struct VoiceChoice
{
    QString name;
    QLocale locale;
};

// The voice that speaks the English: the voice named wanted when it speaks English;
// otherwise the first English voice of the system's own country (a learner in Britain
// hears British English), then of the United States, then of Britain, then any English
// voice. Nothing when no voice speaks English.
std::optional<std::size_t> chooseEnglishVoice(const std::vector<VoiceChoice>& voices, const QString& wanted,
                                              const QLocale& system);
// The rate the speech service takes (-1 to 1) for a rate of the settings (-10 to 10).
double serviceRate(int settingsRate);
