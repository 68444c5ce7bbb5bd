#include "wordbook/autosavescheduler.h"

#include "formats/error.h"
#include "learnerfiles/autosave.h"

#include <QThreadPool>
#include <QTimer>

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
    // The lines written are not held longer than the write: they may be the only
    // reference to an older version of the word book's text.
    m_write.onFinished([this] { m_writingLines = AutosaveContent(); });
    m_write.onFailed([this](std::exception_ptr failure) {
        m_writingLines = AutosaveContent();
        m_pending = true;
        emit writeFailed(failure);
    });
}

AutosaveScheduler::~AutosaveScheduler()
{
    waitForCopy();
}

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
    if (m_write.hasBegun() && !m_write.future().isFinished()) {
        m_quietTimer->start();
        return;
    }
    // A copy that no thread has begun yet (none free) gives way to this newer one, and
    // is never written after it.
    m_write.cancelIfNotBegun();
    // Only the list of the text's chunks is copied here, in the window's thread; the
    // copy is written from them in the background.
    m_writingPath = m_copy->path();
    m_writingLines = std::move(lines);
    m_write.start([path = m_writingPath, lines = m_writingLines](QPromise<void>&) { writeCopyFile(path, lines); },
                  m_pool ? m_pool : QThreadPool::globalInstance());
    m_pending = false;
}

void AutosaveScheduler::writeCopyFile(const QString& path, const AutosaveContent& content)
{
    try {
        writeAutosave(path, content);
    } catch (const Error&) {
        // The save at close is the one that reports; the next change tries again.
    }
}

void AutosaveScheduler::waitForCopy()
{
    if (m_write.cancelIfNotBegun()) {
        writeCopyFile(m_writingPath, m_writingLines);
    } else if (m_write.hasBegun()) {
        try {
            m_write.future().waitForFinished();
        } catch (...) {
            // Told by writeFailed, from the event loop.
        }
    }
    m_writingLines = AutosaveContent();
}

void AutosaveScheduler::pause()
{
    m_quietTimer->stop();
    m_maxWaitTimer->stop();
    // A copy being written is not cut off: it could be written after the save removed
    // the copy, and come back at the next start as work that was not saved.
    if (m_write.cancelIfNotBegun())
        m_pending = true;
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
