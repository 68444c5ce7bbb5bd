#pragma once

#include "speech/speechsettings.h"

#include <QObject>
#include <QString>

class QTextToSpeech;

// The speech service's client, living in a thread of its own: connecting to
// speech-dispatcher blocks the calling thread for seconds when the service is missing
// (the client library tries to start it) and forever when it is frozen, and every later
// call on a client that found no service tries again. Speaker talks to it by queued
// calls only.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    // What open found: speakable (the service may still lack voices of any language,
    // as with its dummy output), or a SpeechProblem.
    static constexpr int opened = -1;

    explicit SpeechEngine(const SpeechSettings& settings);
    ~SpeechEngine() override;

public slots:
    // Connects to the service and chooses the English voice and the rate; reports with
    // openFinished.
    void open();
    // Hands the text to the service (after a successful open).
    void say(const QString& text);

signals:
    // opened, or the SpeechProblem's value.
    void openFinished(int outcome);

private:
    int connectAndChooseVoice();

    SpeechSettings m_settings;
    QTextToSpeech* m_speech = nullptr;
};

// Milliseconds of the steady clock.
qint64 steadyMilliseconds();
