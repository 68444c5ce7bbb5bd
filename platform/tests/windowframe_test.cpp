// Where a window with a stored position opens.
#include "platform/windowframe.h"

#include <gtest/gtest.h>

namespace {
TEST(ReachablePosition, KeepsAPositionWhoseTitleBarCanBeGrabbedElseTakesTheFallback)
{
    // Two screens side by side, the second lower and narrower.
    const QList<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const QSize window(528, 382);
    const QPoint fallback(696, 349);
    struct Case { const char* name; QPoint stored; bool kept; };
    const Case cases[] = {
        {"on the first screen", {100, 50}, true},
        {"on the second screen", {2500, 600}, true},
        {"across both screens", {1700, 10}, true},
        {"partly off the left edge", {-30, 40}, true},
        {"40 pixels across the left edge", {-488, 40}, true},
        {"39 pixels across the left edge", {-489, 40}, false},
        {"40 pixels across the right edge", {3160, 40}, true},
        {"beyond the right edge", {3161, 40}, false},
        {"title bar above the screen", {100, -1}, false},
        {"title bar just above the bottom", {100, 1056}, true},
        {"title bar too near the bottom", {100, 1057}, false},
        {"below the narrower second screen only", {2500, 1010}, false},
        {"off every screen", {5000, 5000}, false},
        {"far to the left", {-3000, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reachablePosition(c.stored, window, screens, fallback), c.kept ? c.stored : fallback);
    }
    // A window narrower than the grip needs its whole width on a screen.
    EXPECT_EQ(reachablePosition({-1, 10}, QSize(30, 30), screens, fallback), fallback);
    EXPECT_EQ(reachablePosition({0, 10}, QSize(30, 30), screens, fallback), QPoint(0, 10));
    // No screen at all: the fallback.
    EXPECT_EQ(reachablePosition({0, 10}, window, {}, fallback), fallback);
}
}
