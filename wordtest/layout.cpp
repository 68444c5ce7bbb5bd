/*
 * Applies layout records and colours to widgets. Each colour setter copies the widget's palette,
 * changes two roles in it and puts it back, so the other roles keep their colours.
 */
#include "wordtest/layout.h"

#include "platform/fonts.h"

#include <QPalette>
#include <QWidget>

void applyLayout(QWidget* widget, const ControlLayout& layout)
{
    widget->setGeometry(layout.geometry);
    if (layout.fontPixels > 0)
        widget->setFont(windowFont(layout.fontFace, layout.fontPixels));
    if (layout.colour.isValid())
        setTextColour(widget, layout.colour);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // All three groups are set, or the colour would change when the window loses focus or the
    // widget is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
    }
    widget->setPalette(palette);
}

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, colour);
        palette.setColor(group, QPalette::Base, colour);
    }
    widget->setPalette(palette);
    // Without this a plain child widget does not paint its Window colour and its parent shows
    // through.
    widget->setAutoFillBackground(true);
}
