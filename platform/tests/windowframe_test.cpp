// The windows' frames: the decorations asked of the window manager, placement by
// the outer frame (also before the frame is drawn), and where a window with a stored
// position opens.
#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowFrame, AsksForExactlyTheDecorationsOfEachFrame)
{
    struct Case
    {
        WindowFrame frame;
        Qt::WindowFlags flags;
    };
    const Case cases[] = {
        {WindowFrame::Single, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
        {WindowFrame::Dialog, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.frame));
        QWidget window;
        setFixedFrame(&window, QSize(192, 166), c.frame);
        EXPECT_EQ(window.windowFlags(), c.flags);
        EXPECT_EQ(window.size(), QSize(192, 166));
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
    }
}

// The outer frame is centred, each side raised to 0; the frame's margins are the
// window manager's (openbox: 1 px borders under a 20 px title bar).
TEST(WindowFrame, CentresTheFrameOfTheGivenMargins)
{
    struct Case
    {
        QRect area;
        QSize client;
        QMargins frame;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, {528, 382}, {1, 20, 1, 1}, {375, 310}},  // the main window under openbox
        {{0, 0, 1280, 1024}, {528, 382}, {}, {376, 321}},             // no frame: the client area
        {{0, 0, 1280, 1024}, {192, 166}, {4, 30, 4, 4}, {540, 412}},
        {{1280, 0, 1024, 768}, {352, 236}, {1, 20, 1, 1}, {1280 + 335, 255}},  // a display right of another
        {{-1024, -100, 1024, 768}, {273, 195}, {1, 20, 1, 1}, {-1024 + 374, -100 + 276}},
        {{0, 0, 800, 600}, {900, 700}, {1, 20, 1, 1}, {0, 0}},  // larger than the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x() << "," << c.area.y() << " " << c.client.width());
        EXPECT_EQ(centredInArea(c.area, c.client.grownBy(c.frame)), c.topLeft);
    }
}

// Offscreen, the platform draws a frame of its own (2 px each side), known as soon
// as the window's native window exists: the frame, not the client area, goes where it
// is put, before the first showing and after it.
TEST(WindowFrame, PutsTheFrameWhereItIsAsked)
{
    QWidget window;
    setFixedFrame(&window, QSize(300, 200));
    const QMargins frame = expectedFrameMargins(&window);
    ASSERT_FALSE(frame.isNull());
    // Asked without making the window's own native window, which would then be placed
    // by its client area.
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));

    moveFrameTo(&window, QPoint(-1, 50));  // left of the screen by a pixel
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.frameGeometry(), QRect(QPoint(-1, 50), QSize(300, 200).grownBy(frame)));
    EXPECT_EQ(expectedFrameMargins(&window), frame);

    moveFrameTo(&window, QPoint(7, 9));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(7, 9));

    // A window whose native window was made before it was shown is placed by its frame too.
    QWidget early;
    setFixedFrame(&early, QSize(300, 200));
    early.winId();
    moveFrameTo(&early, QPoint(40, 50));
    early.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));
    EXPECT_EQ(early.frameGeometry(), QRect(QPoint(40, 50), QSize(300, 200).grownBy(frame)));
}

TEST(WindowFrame, CentresByTheFrameAtTheFirstShowingOnly)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    setFixedFrame(&window, QSize(300, 200));
    showWindow(&window, FirstPlacement::CentreOnScreen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.frameGeometry().size(), window.size());
    EXPECT_EQ(window.frameGeometry().topLeft(), centredInArea(screen, window.frameGeometry().size()));

    window.hide();
    moveFrameTo(&window, QPoint(5, 6));
    showWindow(&window, FirstPlacement::CentreOnScreen);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(5, 6));
}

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
} // namespace
