#pragma once

#include <QPoint>
#include <QSize>

// Top-left that centres window in display; division truncates toward zero, no clamping.
QPoint centredPosition(QSize display, QSize window);

// The coordinates a screen can have: window systems place windows with 16-bit signed
// coordinates (X11), and no display reaches beyond them.
inline constexpr int lowestScreenCoordinate = -32768;
inline constexpr int highestScreenCoordinate = 32767;

// Whether a stored position can be given to the window: the frame, of size frame,
// placed at displayOrigin + stored (displayOrigin: the primary display's top-left),
// lies within the coordinates a screen can have. Any other position, such as one near
// the integer limits (Top=2147483647), is off every screen and is to be treated as an
// off-screen position, never handed on: the window system's arithmetic on it would
// overflow. Computed without overflow for every int.
bool isUsableStoredPosition(QPoint displayOrigin, QPoint stored, QSize frame);

// The position to store for a window whose frame is at windowPosition: relative to
// displayOrigin, computed without overflow and kept within the int range, so that a
// position written back never turns negative.
QPoint positionToStore(QPoint windowPosition, QPoint displayOrigin);
