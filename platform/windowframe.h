#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// The margins of the frame that the window system puts around window: known also
// before the window is first shown, where the window system can tell them then.
QMargins expectedFrameMargins(QWidget* window);

// Puts window so that the top-left of its frame is at position (also before the
// window is first shown).
void moveFrameTo(QWidget* window, QPoint position);

// The geometries of all screens.
QList<QRect> screenGeometries();

// Shows window (placing it by its frame at its first showing), brings it to the
// front and makes it the active window. Showing a visible window only brings it to
// the front.
void showWindow(QWidget* window, FirstPlacement placement = FirstPlacement::Keep);
