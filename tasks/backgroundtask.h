#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Thrown by work that finds its run cancelled (throwIfCancelled, or a check handed to
// deeper code): the run ends there, quietly, and nothing of it is delivered. Not a
// std::exception, so that no handler of errors takes it for one.
struct TaskCancelled
{
};

// Ends the work (TaskCancelled) when its run was cancelled.
template<typename Result>
void throwIfCancelled(const QPromise<Result>& promise)
{
    if (promise.isCanceled())
        throw TaskCancelled{};
}

// What handles each result of a task: nothing for a task without results.
template<typename Result>
struct ResultHandlerOf
{
    using Type = std::function<void(const Result&)>;
};
template<>
struct ResultHandlerOf<void>
{
    using Type = int;
};

// The bookkeeping of BackgroundTask that does not depend on the result's type.
class BackgroundTaskBase
{
public:
    // Counts the runs: each start and each cancel makes the runs before stale.
    quint64 generation() const { return m_generation; }
    // Whether a run was started and its end has not been delivered yet (nor was it
    // cancelled).
    bool isActive() const { return m_active; }

protected:
    BackgroundTaskBase() = default;
    ~BackgroundTaskBase() = default;
    quint64 m_generation = 0;
    bool m_active = false;
    // Set while a handler runs: a watcher replaced from within its own delivery is
    // deleted from the event loop, not under the call that delivers.
    bool m_delivering = false;
};

// Work done off the window thread, on Qt's thread pool: the one way this program does
// anything in the background. One object per kind of work; made and used on one thread
// (the window thread), which is where everything is delivered, from its event loop.
// - start() runs work(promise) on the pool. The work hands its results to
//   promise.addResult, and looks often enough at promise.isCanceled() (or calls
//   throwIfCancelled) that a cancel ends it soon.
// - cancel() returns at once: the run ends when it next looks, and nothing of it is
//   delivered. Starting another run cancels the one going on, and destroying the
//   object cancels it too; nothing waits for the thread.
// - Results reach onResult, then the end onFinished, or what the work threw
//   (std::bad_alloc too) onFailed as an exception_ptr: never std::terminate. Each run
//   has a generation; what a stale run (an older generation) gives is dropped.
// - future() serves a wait of the window thread where it must have the outcome now
//   (the save at the end): QFuture::waitForFinished, whose throw is what the work threw.
template<typename Result>
class BackgroundTask : public BackgroundTaskBase
{
public:
    using Work = std::function<void(QPromise<Result>&)>;

    BackgroundTask() = default;
    ~BackgroundTask() { cancel(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Each result of the newest run, in order, as it comes.
    template<typename R = Result>
        requires(!std::is_void_v<R>)
    void onResult(std::function<void(const std::type_identity_t<R>&)> handler)
    {
        m_resultHandler = std::move(handler);
    }
    // The newest run ended well (after its last result).
    void onFinished(std::function<void()> handler) { m_finishedHandler = std::move(handler); }
    // The newest run threw.
    void onFailed(std::function<void(std::exception_ptr)> handler) { m_failedHandler = std::move(handler); }

    // Starts a run of work (the run going on is cancelled first); gives its generation.
    quint64 start(Work work, QThreadPool* pool = QThreadPool::globalInstance())
    {
        cancel();
        const quint64 generation = ++m_generation;
        m_active = true;
        auto stage = std::make_shared<std::atomic<int>>(queued);
        m_stage = stage;
        m_future = QtConcurrent::run(pool, [work = std::move(work), stage](QPromise<Result>& promise) {
            int expected = queued;
            if (!stage->compare_exchange_strong(expected, begun))
                return;  // cancelled before it began
            try {
                work(promise);
            } catch (const TaskCancelled&) {
                promise.future().cancel();
            } catch (...) {
                // Carried to the window thread: an exception leaving a pool thread's
                // work would end the program.
                promise.setException(std::current_exception());
            }
        });
        m_watcher = std::make_unique<QFutureWatcher<Result>>();
        QFutureWatcher<Result>* watcher = m_watcher.get();
        if constexpr (!std::is_void_v<Result>) {
            QObject::connect(watcher, &QFutureWatcherBase::resultReadyAt, watcher, [this, generation](int index) {
                if (generation != m_generation || !m_resultHandler)
                    return;
                Result result;
                try {
                    result = m_watcher->resultAt(index);
                } catch (...) {
                    return;  // the run failed meanwhile: its end tells
                }
                deliver([&] { m_resultHandler(result); });
            });
        }
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, generation] { finish(generation); });
        watcher->setFuture(m_future);
        return generation;
    }

    // Stops the run going on: returns at once, and nothing more of it is delivered.
    void cancel()
    {
        if (!m_watcher)
            return;
        ++m_generation;
        m_active = false;
        m_future.cancel();
        dropWatcher();
    }

    // Whether the newest run has begun on a thread of the pool.
    bool hasBegun() const { return m_stage && m_stage->load() == begun; }
    // Cancels the newest run when no thread has begun it yet (the pool's threads are
    // busy, or none could be made): it then never runs. Gives false, and changes
    // nothing, when it has begun (or there is none).
    bool cancelIfNotBegun()
    {
        int expected = queued;
        if (!m_stage || !m_stage->compare_exchange_strong(expected, cancelledBeforeBegun))
            return false;
        cancel();
        return true;
    }

    QFuture<Result> future() const { return m_future; }

private:
    template<typename Call>
    void deliver(Call&& call)
    {
        const bool wasDelivering = std::exchange(m_delivering, true);
        call();
        m_delivering = wasDelivering;
    }

    void finish(quint64 generation)
    {
        if (generation != m_generation)
            return;
        m_active = false;
        std::exception_ptr failure;
        try {
            m_future.waitForFinished();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (m_failedHandler)
                deliver([&] { m_failedHandler(failure); });
        } else if (!m_future.isCanceled() && m_finishedHandler) {
            deliver([&] { m_finishedHandler(); });
        }
    }

    void dropWatcher()
    {
        m_watcher->disconnect();
        if (m_delivering)
            m_watcher.release()->deleteLater();
        else
            m_watcher.reset();
    }

    // Where a run is: waiting for a thread, begun, or cancelled before it began; told
    // between the window thread and the pool's.
    enum Stage : int { queued, begun, cancelledBeforeBegun };
    std::shared_ptr<std::atomic<int>> m_stage;
    QFuture<Result> m_future;
    std::unique_ptr<QFutureWatcher<Result>> m_watcher;
    typename ResultHandlerOf<Result>::Type m_resultHandler{};
    std::function<void()> m_finishedHandler;
    std::function<void(std::exception_ptr)> m_failedHandler;
};
