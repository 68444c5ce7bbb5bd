#include "wordbook/backgroundload.h"

#include <utility>

BackgroundLoad::BackgroundLoad(Reader read, std::function<void()> arrived)
{
    m_thread = std::thread([this, read = std::move(read), arrived = std::move(arrived)] {
        bool savesAsRead = false;
        std::exception_ptr failure;
        try {
            savesAsRead = read([this, &arrived](LineTexts&& piece) {
                {
                    const std::lock_guard lock(m_mutex);
                    m_arrived.append(piece);
                }
                m_changed.notify_all();
                arrived();
            });
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_savesAsRead = savesAsRead;
            m_failure = failure;
            m_done = true;
        }
        m_changed.notify_all();
        arrived();
    });
}

BackgroundLoad::~BackgroundLoad()
{
    m_thread.join();
}

void BackgroundLoad::waitForLines()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done || m_arrived.textCount() > 0; });
}

LineTexts BackgroundLoad::takeArrivedPieces()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_arrived, LineTexts());
}

bool BackgroundLoad::isDone() const
{
    const std::lock_guard lock(m_mutex);
    return m_done;
}

LineTexts BackgroundLoad::takeRest()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
    return std::exchange(m_arrived, LineTexts());
}
