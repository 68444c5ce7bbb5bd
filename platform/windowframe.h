#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// A window with a fixed client size and a title bar that carries the system menu
// and the close box only (no minimise, no maximise).
void setFixedFrame(QWidget* window, QSize clientSize);

// Where a window is put the first time it is shown; later showings keep its place.
enum class FirstPlacement {
    Keep,             // wherever it already is
    CentreOnScreen,   // centred on the primary display
    CentreOnDesktop,  // centred on the area covered by all displays
};

// Top-left that centres a frame of frameSize in area; a negative result is raised to 0.
QPoint centredInArea(const QRect& area, QSize frameSize);

// Shows window (placing it at its first showing), brings it to the front and makes
// it the active window. Showing a visible window only brings it to the front.
void showWindow(QWidget* window, FirstPlacement placement = FirstPlacement::Keep);
