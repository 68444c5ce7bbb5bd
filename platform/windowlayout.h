#pragma once

#include "platform/fonts.h"

#include <QHash>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

class QColor;
class QWidget;

// The colours of the windows, by their names.
namespace Colour {
inline constexpr QRgb black = 0x000000;
inline constexpr QRgb white = 0xFFFFFF;
inline constexpr QRgb red = 0xFF0000;
inline constexpr QRgb lime = 0x00FF00;
inline constexpr QRgb yellow = 0xFFFF00;
inline constexpr QRgb aqua = 0x00FFFF;
inline constexpr QRgb blue = 0x0000FF;
inline constexpr QRgb maroon = 0x800000;
inline constexpr QRgb green = 0x008000;
}

// What a row of a window layout makes.
enum class ControlKind {
    Label,        // plain text (never markup), at the row's geometry
    SizedLabel,   // plain text at the geometry's top-left, sized to its text
    Button,       // a push button
    EnterButton,  // a push button that Enter presses as well as Space
    RadioButton,
    EntryBox,     // an edit box with the program's input-method modes
    LineEdit,     // a plain edit box
    ListBox,
    Panel,        // a plain black border; the row's text is a caption inside it
    BevelPanel,   // a lowered outer and a raised inner bevel, one pixel each
    GroupBox,     // a frame titled with the row's text
    Own,          // a control of the window's own, made by the window's maker
};

// One control of a window layout. Positions and sizes are in pixels at 96 dpi within
// the parent's client area (Qt scales them on high-dpi screens); font sizes are
// character heights in pixels.
struct ControlLayout
{
    QStringView name;      // the object name, which is also the window's member name
    ControlKind kind;
    QStringView parent;    // an earlier row's name; empty: the window itself
    QRect geometry;
    QStringView text;      // caption, title or initial text, as the kind shows it
    QStringView fontFace;  // empty: the parent's font
    int fontPixels = 0;
    bool bold = false;
    std::optional<QRgb> textColour;
    std::optional<QRgb> background;
};

// A window's layout: its caption, fixed client size, font and background, and its
// controls in creation order. That order is also the tab order of the controls that
// the Tab key reaches, wrapping around.
struct WindowLayout
{
    QStringView caption;
    QSize clientSize;
    QStringView fontFace;
    int fontPixels = 0;
    std::optional<QRgb> background;
    std::span<const ControlLayout> controls;
};

class WindowControls;

// Makes a control of kind ControlKind::Own in parent.
using MakeOwnControl = std::function<QWidget*(const ControlLayout& control, QWidget* parent)>;

// Gives window the caption, client size, font and background of layout, and makes
// its controls, each with its name, geometry, font, colours and text; then chains
// the tab order through the rows. The window sets its frame (its flags) before.
WindowControls buildWindow(QWidget* window, const WindowLayout& layout, const MakeOwnControl& makeOwn = {});

// The controls that buildWindow made, by name.
class WindowControls
{
public:
    QWidget* widget(QStringView name) const { return m_made.value(name); }

    // Sets member to the control of that name, which must be of member's type.
    template <typename T>
    void take(T*& member, QStringView name) const
    {
        member = qobject_cast<T*>(widget(name));
        if (!member)
            missingControl(name);
    }

private:
    friend WindowControls buildWindow(QWidget*, const WindowLayout&, const MakeOwnControl&);
    [[noreturn]] static void missingControl(QStringView name);

    QHash<QStringView, QWidget*> m_made;
};

// The colour of the text a widget draws (labels, frame captions, edit boxes, buttons).
void setTextColour(QWidget* widget, const QColor& colour);
// A widget's background, filled by the widget itself.
void setBackgroundColour(QWidget* widget, const QColor& colour);
