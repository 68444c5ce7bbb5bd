/*
 * Keeps the speech engine on a thread of its own and hands it texts by queued calls, so the caller
 * does not block on the service. The state goes from Unused to Opening, then to Ready or Unusable
 * once the engine's queued answer reaches engineOpened on this object's thread. A text asked for
 * before that waits in m_pending.
 */
#include "speech/speaker.h"

#include "speech/speechengine.h"

#include <QThread>

Speaker::Speaker(const SpeechSettings& settings, QObject* parent) : Speaker(settings, Waits(), parent) {}

Speaker::Speaker(const SpeechSettings& settings, Waits waits, QObject* parent)
    : QObject(parent), m_settings(settings), m_waits(waits)
{
    m_answerTimer.setSingleShot(true);
    // Still no answer: the learner hears nothing and is told why; a service that
    // answers later is used all the same.
    connect(&m_answerTimer, &QTimer::timeout, this, [this] { tell(SpeechProblem::NoAnswer); });
}

Speaker::~Speaker()
{
    if (!m_thread)
        return;
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(m_waits.end.count())))
        delete m_thread;
    // Otherwise the thread waits in the service's client; it deletes itself and the
    // engine when the client gives up, or the process ends first.
}

void Speaker::startEngine()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_engine = new SpeechEngine(m_settings);
    m_engine->moveToThread(m_thread);
    // The engine lives on the thread that ends; Qt still carries out deferred deletes there after
    // finished, so the engine is destroyed on its own thread.
    connect(m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    connect(m_engine, &SpeechEngine::openFinished, this, &Speaker::engineOpened, Qt::QueuedConnection);
    m_thread->start();
    m_state = State::Opening;
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::open, Qt::QueuedConnection);
}

void Speaker::prepare()
{
    if (m_state == State::Unused)
        startEngine();
}

void Speaker::say(const QString& text)
{
    if (text.isEmpty())
        return;
    // The answer wait counts from the first say, not from prepare, and later texts do not restart
    // it.
    const bool firstUse = !m_used;
    m_used = true;
    switch (m_state) {
    case State::Unusable:
        tell(*m_problem);
        return;
    case State::Ready:
        sendToEngine(text);
        return;
    case State::Unused:
        startEngine();
        break;
    case State::Opening:
        break;
    }
    m_pending = text;
    m_pendingAt = steadyMilliseconds();
    if (firstUse)
        m_answerTimer.start(m_waits.answer);
}

void Speaker::sendToEngine(const QString& text)
{
    // The lambda holds the engine and a copy of text, not this, so a call still queued when the
    // Speaker is gone touches none of its members.
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, text] { engine->say(text); }, Qt::QueuedConnection);
}

void Speaker::engineOpened(int outcome)
{
    m_answerTimer.stop();
    if (outcome != SpeechEngine::opened) {
        m_state = State::Unusable;
        m_problem = SpeechProblem(outcome);
        // After prepare alone the failure stays untold; the first say reports it from m_problem.
        if (m_used)
            tell(*m_problem);
        return;
    }
    m_state = State::Ready;
    // With the default 10000 ms, a text asked for 9 s ago is spoken and one from 12 s ago is
    // dropped.
    if (!m_pending.isEmpty() && steadyMilliseconds() - m_pendingAt <= m_waits.fresh.count())
        sendToEngine(m_pending);
    m_pending.clear();
}

void Speaker::tell(SpeechProblem problem)
{
    if (m_told)
        return;
    // NoAnswer from the timer uses up the one message too, so a failure that arrives later stays
    // silent.
    m_told = true;
    emit unavailable(speechProblemText(problem));
}
