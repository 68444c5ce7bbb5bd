#include "speech/speechengine.h"

#include "speech/englishvoice.h"
#include "speech/speechproblem.h"

#include <QStandardPaths>
#include <QTextToSpeech>

#include <chrono>

namespace {
const QString engineName = QStringLiteral("speechd");
}

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SpeechEngine::SpeechEngine(const SpeechSettings& settings) : m_settings(settings) {}

SpeechEngine::~SpeechEngine() = default;

void SpeechEngine::open()
{
    emit openFinished(connectAndChooseVoice());
}

int SpeechEngine::connectAndChooseVoice()
{
    if (!QTextToSpeech::availableEngines().contains(engineName))
        return int(SpeechProblem::NoPlugin);
    auto* speech = new QTextToSpeech(engineName, this);
    // A service without a voice for the system's language reports an error of its
    // configuration and speaks once a language of its own is chosen. No language at all
    // is a service without any output module, or a connection that broke while it was
    // being made (the client library does not survive further calls on such).
    if (speech->state() == QTextToSpeech::Error
        && (speech->errorReason() == QTextToSpeech::ErrorReason::Initialization || speech->availableLocales().isEmpty())) {
        const bool reached = speech->errorReason() != QTextToSpeech::ErrorReason::Initialization;
        delete speech;
        if (reached)
            return int(SpeechProblem::NoEnglishVoice);
        return int(QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty()
                       ? SpeechProblem::NoService
                       : SpeechProblem::NoConnection);
    }
    m_speech = speech;
    m_speech->setRate(serviceRate(m_settings.rate));

    // The service lists its voices by language; only the English ones are asked for.
    const QList<QLocale> locales = m_speech->availableLocales();
    std::vector<VoiceChoice> voices;
    std::vector<QVoice> serviceVoices;
    for (const QLocale& locale : locales) {
        if (locale.language() != QLocale::English)
            continue;
        m_speech->setLocale(locale);
        for (const QVoice& voice : m_speech->availableVoices()) {
            voices.push_back({voice.name(), locale});
            serviceVoices.push_back(voice);
        }
    }
    const std::optional<std::size_t> chosen = chooseEnglishVoice(voices, m_settings.voice, QLocale::system());
    if (chosen) {
        m_speech->setLocale(voices[*chosen].locale);
        m_speech->setVoice(serviceVoices[*chosen]);
    } else {
        // Voices of other languages only: English read by them is no help.
        delete m_speech;
        m_speech = nullptr;
        return int(SpeechProblem::NoEnglishVoice);
    }
    return opened;
}

void SpeechEngine::say(const QString& text)
{
    if (!m_speech)
        return;
    m_speech->say(text);
}
