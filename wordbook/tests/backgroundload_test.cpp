// Lines read on a thread of their own and taken as they come.
#include "testsupport/largebook.h"
#include "wordbook/backgroundload.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <semaphore>

namespace {

LineTexts piece(int first, int count)
{
    return LineTexts(numberedWordBook(count, first));
}

// The lines of pieces, for comparing.
QStringList lines(const LineTexts& pieces)
{
    return pieces.toStringList();
}

// The reader hands a piece, then waits until the test lets it go on, so that what is
// there at each step is known.
TEST(BackgroundLoad, HandsOutTheLinesAsTheyComeAndTheRestAtTheEnd)
{
    std::binary_semaphore goOn(0);
    std::atomic<int> arrivals = 0;
    auto load = std::make_unique<BackgroundLoad>(
        [&](const std::function<void(LineTexts&&)>& take) {
            take(piece(0, 3));
            goOn.acquire();
            take(piece(3, 2));
            take(piece(5, 1));
            return false;
        },
        [&] { ++arrivals; });
    load->waitForLines();
    EXPECT_EQ(lines(load->takeArrivedPieces()), numberedWordBook(3));
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(load->takeArrivedPieces().isEmpty());
    goOn.release();
    const LineTexts rest = load->takeRest();
    EXPECT_EQ(rest.textCount(), 2);
    EXPECT_EQ(lines(rest), numberedWordBook(3, 3));
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->savesAsRead());
    EXPECT_FALSE(load->failure());
    // Each arrival is told on this thread, from its event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrivals == 4; }, 5'000));
    load.reset();
    EXPECT_EQ(arrivals, 4);  // each piece, and the end
}

TEST(BackgroundLoad, AFailureEndsTheReadingWithTheLinesReadBeforeIt)
{
    BackgroundLoad load(
        [](const std::function<void(LineTexts&&)>& take) -> bool {
            take(piece(0, 2));
            throw std::bad_alloc();
        },
        [] {});
    EXPECT_EQ(lines(load.takeRest()), numberedWordBook(2));
    ASSERT_TRUE(load.failure());
    EXPECT_THROW(std::rethrow_exception(load.failure()), std::bad_alloc);
}

TEST(BackgroundLoad, AReaderThatEndsAtOnceLeavesNothingToWaitFor)
{
    BackgroundLoad load([](const std::function<void(LineTexts&&)>&) { return true; }, [] {});
    load.waitForLines();
    EXPECT_TRUE(load.takeRest().isEmpty());
    EXPECT_TRUE(load.savesAsRead());
}

TEST(BackgroundLoad, GoingAwayStopsTheReadingAtItsNextPieceWithoutWaitingForIt)
{
    std::atomic<bool> readerEnded = false;
    {
        BackgroundLoad load(
            [&](const std::function<void(LineTexts&&)>& take) {
                struct Ended
                {
                    std::atomic<bool>& flag;
                    ~Ended() { flag = true; }
                } ended{readerEnded};
                // A reading that would never end on its own.
                while (true) {
                    take(piece(0, 1));
                    QThread::msleep(1);
                }
                return true;
            },
            [] {});
        load.waitForLines();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return readerEnded.load(); }, 5'000));
}

} // namespace
