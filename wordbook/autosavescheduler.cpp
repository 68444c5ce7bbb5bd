#include "wordbook/autosavescheduler.h"

#include "formats/error.h"
#include "learnerfiles/autosave.h"

#include <QTimer>

#include <chrono>
#include <system_error>
#include <utility>

namespace {
// The copy is written this long after the last change of the word book,
constexpr int quietMs = 2'000;
// and at the latest this long after the first change it has not got yet, while the
// learner goes on typing.
constexpr int maxWaitMs = 10'000;
}

AutosaveScheduler::AutosaveScheduler(std::function<AutosaveContent()> linesNow, QObject* parent)
    : QObject(parent), m_linesNow(std::move(linesNow))
{
    const auto makeTimer = [this](const QString& name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, &AutosaveScheduler::writeCopy);
        return timer;
    };
    m_quietTimer = makeTimer(QStringLiteral("autosaveTimer"), quietMs);
    m_maxWaitTimer = makeTimer(QStringLiteral("autosaveMaxWaitTimer"), maxWaitMs);
}

AutosaveScheduler::~AutosaveScheduler() = default;

void AutosaveScheduler::claim(std::unique_ptr<AutosaveCopy> copy)
{
    m_copy = std::move(copy);
}

void AutosaveScheduler::wordBookChanged()
{
    if (!m_copy)
        return;
    m_pending = true;
    // Each change puts the copy off until the learner pauses, but never past the
    // longest wait counted from the first change the copy lacks.
    m_quietTimer->start();
    if (!m_maxWaitTimer->isActive())
        m_maxWaitTimer->start();
}

void AutosaveScheduler::writeCopy()
{
    if (!m_pending || !m_copy)
        return;
    AutosaveContent lines = m_linesNow();
    m_quietTimer->stop();
    m_maxWaitTimer->stop();
    // One copy is written at a time; a change during a write waits for the next round.
    if (m_write.valid() && m_write.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        m_quietTimer->start();
        return;
    }
    try {
        // Only the list of the text's chunks is copied here, in the window's thread; the
        // copy is written from them in the background.
        m_write = std::async(std::launch::async, [path = m_copy->path(), lines = std::move(lines)] {
            try {
                writeAutosave(path, lines);
            } catch (const Error&) {
                // The save at close is the one that reports; the next change tries again.
            }
        });
        m_pending = false;
    } catch (const std::system_error&) {
        // No thread to be had now: the next round tries again.
        m_quietTimer->start();
    }
}

void AutosaveScheduler::waitForCopy()
{
    if (m_write.valid())
        m_write.wait();
}

void AutosaveScheduler::pause()
{
    m_quietTimer->stop();
    m_maxWaitTimer->stop();
    waitForCopy();
}

void AutosaveScheduler::resume()
{
    if (m_pending)
        m_quietTimer->start();
}

void AutosaveScheduler::discard()
{
    if (m_copy)
        m_copy->discard();
    m_copy.reset();
    m_pending = false;
}
