// The windows' frames: the decorations asked of the window manager, placement by
// the outer frame (also before the frame is drawn), and where a window with a stored
// position opens.
#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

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

TEST(WindowFrame, KeepsAFrameInsideTheAvailableArea)
{
    struct Case
    {
        QPoint wanted;
        QSize frame;
        QRect area;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{100, 50}, {600, 400}, {0, 0, 1024, 740}, {100, 50}},      // inside: kept
        {{700, 500}, {600, 400}, {0, 0, 1024, 740}, {424, 340}},    // past the right and bottom edges
        {{-30, -5}, {600, 400}, {0, 28, 1024, 740}, {0, 28}},       // above a panel at the top
        {{300, 200}, {1100, 800}, {0, 0, 1024, 740}, {0, 0}},       // larger than the area: its top-left
        {{1500, 10}, {600, 400}, {1280, 0, 1024, 768}, {1500, 10}}, // on a second screen
        {{2300, 10}, {600, 400}, {1280, 0, 1024, 768}, {1704, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted.x() << "," << c.wanted.y());
        EXPECT_EQ(keptInsideArea(c.wanted, c.frame, c.area), c.topLeft);
    }
    // Centred over its owner, then kept inside.
    EXPECT_EQ(centredOverInsideArea({100, 100, 400, 300}, {200, 100}, {0, 0, 1024, 768}), QPoint(200, 200));
    EXPECT_EQ(centredOverInsideArea({800, 600, 200, 100}, {600, 400}, {0, 0, 1024, 768}), QPoint(424, 368));
}

TEST(WindowFrame, ShrinksAWindowToTheAvailableAreaNeverBelowItsMinimum)
{
    struct Case
    {
        QSize wanted;
        QSize minimum;
        QRect area;
        QSize size;
    };
    const QMargins frame(1, 20, 1, 1);
    const Case cases[] = {
        {{960, 700}, {700, 560}, {0, 0, 1280, 1024}, {960, 700}},  // room enough
        {{960, 700}, {700, 560}, {0, 24, 1024, 700}, {960, 679}},  // a panel: only the height shrinks
        {{960, 700}, {700, 560}, {0, 0, 800, 600}, {798, 579}},    // both ways
        {{960, 700}, {700, 560}, {0, 0, 640, 480}, {700, 560}},    // never below the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height());
        EXPECT_EQ(sizeFittingArea(c.wanted, c.minimum, frame, c.area), c.size);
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

// Each window placed by its frame, for given frame margins (openbox: 1 px borders
// under a 20 px title bar; a desktop with a 30 px title bar and 4 px borders; none).
// The client area lies inside the frame by the margins: a window placed by its client
// area would stand lower by the title bar (a message box), or higher by a third of
// the frame's extra height (the colour dialog: 121 instead of 114 on a 768-pixel
// screen under openbox).
TEST(WindowFrame, MessageBoxColourDialogAndFindDialogArePlacedByTheirFrames)
{
    enum class Rule { Centred, ThirdDown, FindDialogPoint };
    struct Case
    {
        const char* name;
        Rule rule;
        QRect display;
        QSize client;
        QMargins frame;
        QPoint frameTopLeft;
        QPoint clientTopLeft;
    };
    const QRect screen(0, 0, 1024, 768);
    const Case cases[] = {
        {"message box, openbox", Rule::Centred, screen, {300, 120}, {1, 20, 1, 1}, {361, 313}, {362, 333}},
        {"message box, thick frame", Rule::Centred, screen, {300, 120}, {4, 30, 4, 4}, {358, 307}, {362, 337}},
        {"message box, no frame", Rule::Centred, screen, {300, 120}, {}, {362, 324}, {362, 324}},
        {"message box, second display", Rule::Centred, {1024, 0, 1280, 1024}, {300, 120}, {1, 20, 1, 1},
         {1024 + 489, 441}, {1024 + 490, 461}},
        {"colour dialog, openbox", Rule::ThirdDown, screen, {522, 405}, {1, 20, 1, 1}, {250, 114}, {251, 134}},
        {"colour dialog, thick frame", Rule::ThirdDown, screen, {522, 405}, {4, 30, 4, 4}, {247, 109}, {251, 139}},
        {"colour dialog, no frame", Rule::ThirdDown, screen, {522, 405}, {}, {251, 121}, {251, 121}},
        {"colour dialog, taller than the display", Rule::ThirdDown, {0, 0, 800, 400}, {522, 405}, {1, 20, 1, 1},
         {138, 0}, {139, 20}},
        {"find dialog, openbox", Rule::FindDialogPoint, screen, {370, 120}, {1, 20, 1, 1}, {110, 30}, {111, 50}},
        {"find dialog, thick frame", Rule::FindDialogPoint, screen, {370, 120}, {4, 30, 4, 4}, {110, 30}, {114, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize frameSize = c.client.grownBy(c.frame);
        QPoint frameTopLeft;
        switch (c.rule) {
        case Rule::Centred: frameTopLeft = centredInArea(c.display, frameSize); break;
        case Rule::ThirdDown: frameTopLeft = thirdDownInArea(c.display, frameSize); break;
        case Rule::FindDialogPoint: frameTopLeft = QPoint(110, 30); break;
        }
        EXPECT_EQ(frameTopLeft, c.frameTopLeft);
        EXPECT_EQ(frameTopLeft + QPoint(c.frame.left(), c.frame.top()), c.clientTopLeft);
    }
}

// A window shown with placeFrameWhenShown has its frame where the rule puts it, for
// the size it has as it is shown (a message box sizes itself to its text only then),
// at every showing.
TEST(WindowFrame, PlacesTheFrameForItsSizeAsTheWindowIsShown)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.resize(100, 50);
    std::vector<QSize> asked;
    placeFrameWhenShown(&window, [&](QSize frameSize) {
        asked.push_back(frameSize);
        return thirdDownInArea(screen, frameSize);
    });
    // Sized after the rule was given: the size as shown counts.
    window.resize(321, 123);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    ASSERT_NE(frame.size(), window.size());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], frame.size());
    EXPECT_EQ(frame.topLeft(), thirdDownInArea(screen, frame.size()));

    // Shown again after it was moved and resized: placed again, by its frame.
    window.hide();
    window.move(3, 4);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(window.frameGeometry().topLeft(), thirdDownInArea(screen, window.frameGeometry().size()));
}

TEST(WindowFrame, AWindowOpensClearOfTheProgramsOtherWindows)
{
    const QPoint step(20, 20);
    struct Case
    {
        const char* name;
        QPoint place;
        QList<QPoint> taken;
        QPoint opens;
    };
    const Case cases[] = {
        {"no other window", {100, 50}, {}, {100, 50}},
        {"another window elsewhere", {100, 50}, {{300, 50}, {101, 50}}, {100, 50}},
        {"exactly on another window", {100, 50}, {{100, 50}}, {120, 70}},
        {"on a cascade of two", {100, 50}, {{120, 70}, {100, 50}}, {140, 90}},
        {"a gap in the cascade", {100, 50}, {{100, 50}, {140, 90}}, {120, 70}},
        {"the same place told twice", {100, 50}, {{100, 50}, {100, 50}}, {120, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clearOfWindows(c.place, c.taken, step), c.opens);
    }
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
