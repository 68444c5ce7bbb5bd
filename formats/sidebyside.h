#pragma once

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <functional>

// Whether work on this many items is worth a second thread: there is a second core,
// and the items are many enough that handing work to a thread costs little beside them.
inline bool worthTwoThreads(qsizetype items)
{
    return items >= 50'000 && QThread::idealThreadCount() > 1;
}

// Runs second on a thread of Qt's pool while first runs on this one, and returns once
// both have ended; an exception of first, else of second, is then thrown on. When no
// thread of the pool is free just now (the program's background work holds them),
// second runs here after first: waiting for a thread that other work holds could wait
// long, or for ever when that work waits for this.
template<typename First, typename Second>
void runSideBySide(First&& first, Second&& second)
{
    std::exception_ptr secondFailure;
    QSemaphore secondDone;
    const auto runSecond = [&] {
        try {
            second();
        } catch (...) {
            secondFailure = std::current_exception();
        }
        secondDone.release();
    };
    const bool secondStarted = QThreadPool::globalInstance()->tryStart(std::function<void()>(runSecond));
    try {
        first();
    } catch (...) {
        if (secondStarted)
            secondDone.acquire();
        throw;
    }
    if (secondStarted)
        secondDone.acquire();
    else
        runSecond();
    if (secondFailure)
        std::rethrow_exception(secondFailure);
}
