#pragma once

#include "speech/speechproblem.h"
#include "speech/speechsettings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QThread;
class SpeechEngine;

// Speaks English through the desktop's speech service (speech-dispatcher, by Qt's
// speech module). One object, owned by the shell; the windows ask for speech through
// the shell. The service is reached from a thread of its own, so that no call here
// ever waits for it: a missing service takes the client seconds to give up, a frozen
// one never answers, and a service with many voices takes seconds to list them (every
// voice of espeak-ng: about 20 s on a busy machine) before the first word.
class Speaker : public QObject
{
    Q_OBJECT
public:
    // How long the service has, from the first use, to answer before the learner is
    // told that it does not; how long a text asked for while the service is being
    // reached is still worth speaking; and how long the destructor waits for the
    // service's thread to end (a thread caught in a frozen service is left to end by
    // itself).
    struct Waits
    {
        std::chrono::milliseconds answer{10000};
        std::chrono::milliseconds fresh{10000};
        std::chrono::milliseconds end{300};
    };

    explicit Speaker(const SpeechSettings& settings, QObject* parent = nullptr);
    Speaker(const SpeechSettings& settings, Waits waits, QObject* parent = nullptr);
    ~Speaker() override;

    // [Speech] Auto: the test speaks its English by itself.
    bool speaksAutomatically() const { return m_settings.automatic; }
    // Starts reaching the service, so that the first word asked for later is spoken at
    // once; tells nothing (that waits for a use).
    void prepare();
    // Speaks text, ending what is being spoken; returns at once. While the service is
    // being reached only the latest text waits. Nothing for empty text, nor once the
    // service is known to be unusable (the learner is told at the first use).
    void say(const QString& text);

signals:
    // The first use of speech in a run found it unusable: text says what is missing
    // and which packages bring it. Once a run.
    void unavailable(const QString& text);

private:
    enum class State { Unused, Opening, Ready, Unusable };
    void startEngine();
    void engineOpened(int outcome);
    void tell(SpeechProblem problem);
    void sendToEngine(const QString& text);

    SpeechSettings m_settings;
    Waits m_waits;
    State m_state = State::Unused;
    std::optional<SpeechProblem> m_problem;
    bool m_used = false;
    bool m_told = false;
    QString m_pending;
    qint64 m_pendingAt = 0;
    QThread* m_thread = nullptr;
    SpeechEngine* m_engine = nullptr;
    QTimer m_answerTimer;
};
