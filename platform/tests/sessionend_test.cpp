/*
 * Raises each end signal in the test's own process and checks that the watcher reports it once,
 * when the event loop runs.
 */
#include "platform/sessionend.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SessionEndWatcher, EachEndSignalIsReportedFromTheEventLoop)
{
    // Has to exist before the first raise(): by default these signals end the process.
    SessionEndWatcher watcher;
    QSignalSpy ended(&watcher, &SessionEndWatcher::endRequested);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const qsizetype before = ended.count();
        ASSERT_EQ(::raise(signalNumber), 0);  // the process lives on
        EXPECT_EQ(ended.count(), before);     // nothing happens inside the handler
        EXPECT_TRUE(ended.wait(5000));
        EXPECT_EQ(ended.count(), before + 1);
    }
}
}
