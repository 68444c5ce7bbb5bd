#include "wordbook/backgroundload.h"

#include <utility>

BackgroundLoad::BackgroundLoad(Reader read, std::function<void()> arrived)
{
    m_thread.setMaxThreadCount(1);
    m_reading.onResult([arrived = std::move(arrived)](const Arrival&) { arrived(); });
    m_reading.start([read = std::move(read)](QPromise<Arrival>& promise) {
        Arrival end;
        end.end = true;
        try {
            end.savesAsRead = read([&promise](LineTexts&& piece) {
                throwIfCancelled(promise);
                Arrival arrival;
                arrival.lines = std::move(piece);
                promise.addResult(std::move(arrival));
            });
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            // The lines read before stay taken: the failure comes with the end.
            end.failure = std::current_exception();
        }
        promise.addResult(std::move(end));
    }, &m_thread);
}

void BackgroundLoad::waitForLines()
{
    const QFuture<Arrival> reading = m_reading.future();
    try {
        // Waits for the first arrival, or the end of a reading that handed none.
        (void)reading.begin();
    } catch (...) {
        // The reading failed: takeRest tells.
    }
}

bool BackgroundLoad::isDone() const
{
    return m_ended || m_reading.future().isFinished();
}

LineTexts BackgroundLoad::takeArrivedPieces()
{
    return takeArrivals();
}

LineTexts BackgroundLoad::takeRest()
{
    try {
        m_reading.future().waitForFinished();
    } catch (...) {
        // What the work threw outside its reader (out of memory handing a piece over).
        if (!m_failure)
            m_failure = std::current_exception();
    }
    LineTexts rest = takeArrivals();
    m_ended = true;
    return rest;
}

LineTexts BackgroundLoad::takeArrivals()
{
    const QFuture<Arrival> reading = m_reading.future();
    LineTexts taken;
    try {
        for (const int count = reading.resultCount(); m_taken < count; ++m_taken) {
            const Arrival arrival = reading.resultAt(m_taken);
            if (arrival.end) {
                m_ended = true;
                m_savesAsRead = arrival.savesAsRead;
                m_failure = arrival.failure;
            } else {
                taken.append(arrival.lines);
            }
        }
    } catch (...) {
        // A reading that failed outside its reader has no more to take.
        if (!m_failure)
            m_failure = std::current_exception();
    }
    return taken;
}
