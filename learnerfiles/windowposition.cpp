#include "learnerfiles/windowposition.h"

#include <algorithm>
#include <limits>

namespace {

// Half the difference, in 64 bits: for any two ints it fits an int again. Integer
// division in C++ truncates toward zero: (1000 - 1025) / 2 == -12.
int halfDifference(int a, int b)
{
    return int((qint64(a) - qint64(b)) / 2);
}

// Whether the pixels first .. first + extent - 1 (at least one) lie within the screens'
// coordinates.
bool withinScreenCoordinates(qint64 first, qint64 extent)
{
    return first >= lowestScreenCoordinate && first + std::max<qint64>(extent, 1) - 1 <= highestScreenCoordinate;
}

int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QPoint centredPosition(QSize display, QSize window)
{
    return QPoint(halfDifference(display.width(), window.width()), halfDifference(display.height(), window.height()));
}

bool isUsableStoredPosition(QPoint displayOrigin, QPoint stored, QSize frame)
{
    return withinScreenCoordinates(qint64(displayOrigin.x()) + stored.x(), frame.width())
        && withinScreenCoordinates(qint64(displayOrigin.y()) + stored.y(), frame.height());
}

QPoint positionToStore(QPoint windowPosition, QPoint displayOrigin)
{
    return QPoint(clampedToInt(qint64(windowPosition.x()) - displayOrigin.x()),
                  clampedToInt(qint64(windowPosition.y()) - displayOrigin.y()));
}
