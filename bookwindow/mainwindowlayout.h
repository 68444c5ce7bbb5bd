#pragma once

#include <QRect>
#include <QRgb>
#include <QStringView>
#include <optional>
#include <span>

// The main window's layout: one row per control, in creation order, which is also
// the tab order of the controls that take the focus. Positions are in pixels at
// 96 dpi within the parent's client area; font sizes are character heights in pixels.
namespace MainWindowLayout {

enum class Kind { Label, Button, Editor, EntryBox, ListBox, Panel };

struct Control
{
    QStringView name;
    Kind kind;
    QStringView parent;  // empty: the window itself
    QRect geometry;
    QStringView text;
    QStringView fontFace;  // empty: the window font
    int fontPixelSize = 0;
    std::optional<QRgb> textColour;
    std::optional<QRgb> background;
};

inline constexpr QSize clientSize(528, 382);
inline constexpr int windowFontPixelSize = 12;

std::span<const Control> controls();

}
