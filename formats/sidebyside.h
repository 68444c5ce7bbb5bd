#pragma once

#include <exception>
#include <thread>

// Whether work on this many items is worth a second thread: there is a second core,
// and the items are many enough that starting a thread costs little beside them.
inline bool worthTwoThreads(qsizetype items)
{
    return items >= 50'000 && std::thread::hardware_concurrency() > 1;
}

// Runs second on a thread of its own while first runs on this one, and returns once
// both have ended; an exception of first, else of second, is then thrown on.
template<typename First, typename Second>
void runSideBySide(First&& first, Second&& second)
{
    std::exception_ptr secondFailure;
    std::thread worker([&] {
        try {
            second();
        } catch (...) {
            secondFailure = std::current_exception();
        }
    });
    try {
        first();
    } catch (...) {
        worker.join();
        throw;
    }
    worker.join();
    if (secondFailure)
        std::rethrow_exception(secondFailure);
}
