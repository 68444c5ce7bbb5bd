#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

// One control of a window layout, at 96 dpi, relative to its parent.
struct ControlLayout
{
    QRect geometry;
    QString fontFace;
    int fontPixels = 0;       // character height
    QColor colour;            // text colour; invalid keeps the parent's
    QString text;
};

// Puts widget where layout says, with its font and text colour (not its text).
void applyLayout(QWidget* widget, const ControlLayout& layout);

// Colours by their names in the layouts.
namespace LayoutColour {
inline const QColor black{0, 0, 0};
inline const QColor white{255, 255, 255};
inline const QColor red{255, 0, 0};
inline const QColor lime{0, 255, 0};
inline const QColor yellow{255, 255, 0};
inline const QColor aqua{0, 255, 255};
}

// Sets the colour of the text a widget draws (labels, frame captions, edit boxes).
void setTextColour(QWidget* widget, const QColor& colour);
// Sets a widget's background, filled by the widget itself.
void setBackgroundColour(QWidget* widget, const QColor& colour);
