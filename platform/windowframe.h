#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The frames the program's windows have. Each asks the window manager for exactly
// its decorations: none of them can be resized, minimised or maximised.
enum class WindowFrame {
    Single,  // a single fixed border; the title bar carries the system menu and the close box
    Dialog,  // a dialog frame with the close box only
};

// Gives window the frame and a fixed client size.
void setFixedFrame(QWidget* window, QSize clientSize, WindowFrame frame = WindowFrame::Single);

// Where a window is put the first time it is shown; later showings keep its place.
enum class FirstPlacement {
    Keep,             // wherever it already is
    CentreOnScreen,   // centred on the primary display
    CentreOnDesktop,  // centred on the area covered by all displays
};

// Top-left that centres a frame of frameSize in area; a negative result is raised to 0.
QPoint centredInArea(const QRect& area, QSize frameSize);

// Top-left that puts a frame of frameSize across the middle of area, a third of the
// way down; a negative result is raised to 0.
QPoint thirdDownInArea(const QRect& area, QSize frameSize);

// Top-left of a frame of frameSize at wanted, moved as little as needed to lie inside
// area (at area's left or top edge where the frame is wider or taller than area).
QPoint keptInsideArea(QPoint wanted, QSize frameSize, const QRect& area);

// Top-left that centres a frame of frameSize over the frame owner, kept inside area.
QPoint centredOverInsideArea(const QRect& owner, QSize frameSize, const QRect& area);

// The client size of a window of client size wanted whose frame has the margins
// frame: made smaller where its frame would not fit in area, never below minimum.
QSize sizeFittingArea(QSize wanted, QSize minimum, const QMargins& frame, const QRect& area);

// Shows a window of its own size, made to fit the available area of owner's screen
// (the screen less its panels): at its first showing centred over owner, later
// where it was, its frame kept inside that area each time it is shown. Then as
// showWindow.
void showWindowOver(QWidget* window, const QWidget* owner);

// Where a window whose frame would have its top-left at place opens when the frames
// of other windows of the program have theirs at taken: moved on by step, down and
// right, until it stands exactly on none of them.
QPoint clearOfWindows(QPoint place, const QList<QPoint>& taken, QPoint step);

// Where a window of frameSize whose stored top-left is stored opens: there when its
// title bar can be grabbed on one of screens (its top edge lies on the screen, at
// least 24 pixels above the screen's bottom, and at least 40 pixels of it, or the
// whole width of a narrower window, lie across the screen), else at fallback.
QPoint reachablePosition(QPoint stored, QSize frameSize, const QList<QRect>& screens, QPoint fallback);
// The same on the screens of the desktop.
QPoint reachablePosition(QPoint stored, QSize frameSize, QPoint fallback);

// The margins of the frame that the window system puts around window: known also
// before the window is first shown, where the window system can tell them then.
QMargins expectedFrameMargins(QWidget* window);

// Puts window so that the top-left of its frame is at position (also before the
// window is first shown).
void moveFrameTo(QWidget* window, QPoint position);

// Places window by its frame each time it is shown, as it is being shown: once its
// size is final (a message box sizes itself to its text then) and before the window
// system maps it. place gives the frame's top-left for the frame's size.
void placeFrameWhenShown(QWidget* window, std::function<QPoint(QSize frameSize)> place);

// Centres window's frame on the primary display each time it is shown: message
// boxes and the error box.
void centreFrameOnScreenWhenShown(QWidget* window);

// Shows window (placing it by its frame at its first showing), brings it to the
// front and makes it the active window. Showing a visible window only brings it to
// the front. At the first showing, the frame of each of its framed scroll areas
// (editors, list boxes) is drawn above their contents as well, so that no side of it
// is lost at a fractional scale factor.
void showWindow(QWidget* window, FirstPlacement placement = FirstPlacement::Keep);
