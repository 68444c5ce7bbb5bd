/*
 * Runs real work on pool threads and checks what BackgroundTask hands back to the thread that
 * started it. Deliveries come only from that thread's event loop, so a test starts a run, turns
 * the loop until the awaited end and then looks at what arrived. Most of the tests let record()
 * connect the handlers to a Delivered, which collects results, ends, failure and thread.
 * Semaphores hold or announce the work where the order of the two threads matters, so that the
 * tests need no guessed sleeps.
 */
#include "tasks/backgroundtask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

namespace {

// Runs the event loop until done says so, for at most 5 s; gives whether it did.
template<typename Done>
bool processEventsUntil(Done done)
{
    // Events are processed between the checks of done. A plain sleep would block the very loop
    // that delivers.
    return QTest::qWaitFor(done, 5'000);
}

// What a task delivered, and on which thread.
struct Delivered
{
    QStringList results;
    // A count, not a flag, so that an end delivered twice shows.
    int finished = 0;
    std::exception_ptr failure;
    // Each handler can only turn it false, so one delivery on a wrong thread is remembered. It
    // also stays true when nothing was delivered.
    bool allOnThisThread = true;
};

// The handlers keep a reference to delivered, so it must live as long as events are processed for
// the task. The thread compared with is the one that calls record.
void record(BackgroundTask<QString>& task, Delivered& delivered)
{
    QThread* const thread = QThread::currentThread();
    task.onResult([&delivered, thread](const QString& result) {
        delivered.results.append(result);
        delivered.allOnThisThread = delivered.allOnThisThread && QThread::currentThread() == thread;
    });
    task.onFinished([&delivered, thread] {
        ++delivered.finished;
        delivered.allOnThisThread = delivered.allOnThisThread && QThread::currentThread() == thread;
    });
    task.onFailed([&delivered, thread](std::exception_ptr failure) {
        delivered.failure = failure;
        delivered.allOnThisThread = delivered.allOnThisThread && QThread::currentThread() == thread;
    });
}

// Whether failure holds an exception of type Expected.
template<typename Expected>
bool holds(std::exception_ptr failure)
{
    // Rethrowing is how the type inside an exception_ptr is found. The pointer must not be null,
    // so the caller first waits for a failure.
    try {
        std::rethrow_exception(failure);
    } catch (const Expected&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TEST(BackgroundTaskTest, ResultsComeInOrderOnTheThreadThatStartedTheWork)
{
    BackgroundTask<QString> task;
    Delivered delivered;
    record(task, delivered);
    // Atomic because the pool's thread writes it and the test's thread reads it.
    std::atomic<bool> ranElsewhere = false;
    QThread* const windowThread = QThread::currentThread();
    task.start([&](QPromise<QString>& promise) {
        ranElsewhere = QThread::currentThread() != windowThread;
        for (const char* word : {"apple", "banana", "cherry"})
            promise.addResult(QString::fromLatin1(word));
    });
    // Holds even if the work is already done: only the end delivered by the event loop clears it,
    // and the loop has not turned yet.
    EXPECT_TRUE(task.isActive());
    ASSERT_TRUE(processEventsUntil([&] { return delivered.finished == 1; }));
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(delivered.results, (QStringList{u"apple"_qs, u"banana"_qs, u"cherry"_qs}));
    EXPECT_TRUE(delivered.allOnThisThread);
    EXPECT_FALSE(delivered.failure);
    EXPECT_FALSE(task.isActive());
}

TEST(BackgroundTaskTest, AResultOfAnOlderRunIsDropped)
{
    // Two threads, so that the newer run goes on while the older one is held.
    QThreadPool pool;
    // With one thread the newer run would queue behind the held one, and the wait below would time
    // out.
    pool.setMaxThreadCount(2);
    BackgroundTask<QString> task;
    Delivered delivered;
    record(task, delivered);
    QSemaphore olderMayEnd;
    // The older run looks at no cancel flag: its result comes all the same, late.
    const quint64 older = task.start([&](QPromise<QString>& promise) {
        olderMayEnd.acquire();
        promise.addResult(u"older"_qs);
    }, &pool);
    // Taken now because the next start replaces the task's future with that of the newer run.
    const QFuture<QString> olderRun = task.future();
    const quint64 newer = task.start([](QPromise<QString>& promise) { promise.addResult(u"newer"_qs); }, &pool);
    // The first start gives 1. The second cancels that run, which counts to 2, and then takes 3
    // for itself.
    EXPECT_GT(newer, older);
    ASSERT_TRUE(processEventsUntil([&] { return delivered.finished == 1; }));
    olderMayEnd.release();
    // The older work must be over before the events are processed. Otherwise the checks could pass
    // merely because its result had not come yet.
    pool.waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(olderRun.isFinished());
    EXPECT_EQ(delivered.results, QStringList{u"newer"_qs});
    EXPECT_EQ(delivered.finished, 1);
}

TEST(BackgroundTaskTest, WhatTheWorkThrowsReachesTheWindowThreadAsAFailure)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        std::function<bool(std::exception_ptr)> isExpected;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, holds<std::bad_alloc>},
        {"a standard error", [] { throw std::runtime_error("broken"); }, holds<std::runtime_error>},
        {"anything else", [] { throw 42; }, holds<int>},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BackgroundTask<QString> task;
        Delivered delivered;
        record(task, delivered);
        task.start([&](QPromise<QString>& promise) {
            // Whether this result arrives is left unchecked: once the run has failed, reading a
            // result can throw, and the task then drops it.
            promise.addResult(u"before"_qs);
            test.thrower();
        });
        ASSERT_TRUE(processEventsUntil([&] { return delivered.failure != nullptr; }));
        EXPECT_TRUE(test.isExpected(delivered.failure));
        // A run ends in one way only: finish() calls either the failure handler or the finished
        // handler.
        EXPECT_EQ(delivered.finished, 0);
        EXPECT_TRUE(delivered.allOnThisThread);
        EXPECT_FALSE(task.isActive());
        // A wait of the window thread is told the same.
        EXPECT_ANY_THROW(task.future().waitForFinished());
    }
}

TEST(BackgroundTaskTest, ACancelReturnsAtOnceAndTheWorkEndsWithNothingDelivered)
{
    BackgroundTask<QString> task;
    Delivered delivered;
    record(task, delivered);
    QSemaphore started;
    std::atomic<bool> sawCancel = false;
    task.start([&](QPromise<QString>& promise) {
        // Tells the test that the work is running. A cancel before that could stop the run while
        // still queued, and the loop would never see it.
        started.release();
        // Work that would go on for a minute, looking at its flag as it goes.
        QElapsedTimer working;
        working.start();
        while (working.elapsed() < 60'000) {
            if (promise.isCanceled()) {
                // Set before the call, which leaves the work by throwing.
                sawCancel = true;
                throwIfCancelled(promise);
            }
        }
        promise.addResult(u"done"_qs);
    });
    ASSERT_TRUE(started.tryAcquire(1, 5'000));
    const QFuture<QString> run = task.future();
    QElapsedTimer cancelling;
    cancelling.start();
    task.cancel();
    EXPECT_FALSE(task.isActive());
    // Waits for the thread itself to leave the work, which cancel() does not. It throws nothing,
    // as the task turns TaskCancelled into a plain cancel.
    QFuture<QString>(run).waitForFinished();
    // Covers both the cancel and the end of the work, far below the minute the loop would
    // otherwise take.
    EXPECT_LT(cancelling.elapsed(), 2'000);
    EXPECT_TRUE(sawCancel);
    // Gives anything still queued for the handlers its chance to arrive before they are found
    // untouched.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.results.isEmpty());
    EXPECT_EQ(delivered.finished, 0);
    EXPECT_FALSE(delivered.failure);
}

TEST(BackgroundTaskTest, AHandlerMayStartTheNextRun)
{
    BackgroundTask<void> task;
    int runs = 0;
    // The start replaces the watcher that is just delivering, so the task must delete the old one
    // later, not under this call. The handler starts a run at counts 1 and 2 and stops at 3.
    task.onFinished([&] {
        if (++runs < 3)
            task.start([](QPromise<void>&) {});
    });
    task.start([](QPromise<void>&) {});
    ASSERT_TRUE(processEventsUntil([&] { return runs == 3; }));
    QCoreApplication::processEvents();
    // finish() clears the active mark before it calls the handler, so a run started there keeps
    // its own mark, and the last one leaves it cleared.
    EXPECT_FALSE(task.isActive());
}
