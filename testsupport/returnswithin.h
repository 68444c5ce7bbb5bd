#pragma once

// A guard for tests of code that must never block on a pipe: the code runs on a
// thread of its own, and when it has not returned in time the pipe is opened at both
// ends here until it does (an open of a pipe waits for its other end), so that a
// failing test ends with a failure instead of hanging the suite.
#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

// Whether body returned within limit; pipePath is the pipe it might block on.
inline bool returnsWithin(std::chrono::milliseconds limit, const QString& pipePath, const std::function<void()>& body)
{
    // A write into the pipe set free here finds no reader: an error, not the end of
    // the test program.
    ::signal(SIGPIPE, SIG_IGN);
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread worker([&] {
        body();
        returned.set_value();
    });
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    const QByteArray native = QFile::encodeName(pipePath);
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int both = ::open(native.constData(), O_RDWR | O_NONBLOCK);
        if (both >= 0)
            ::close(both);
    }
    worker.join();
    return inTime;
}
