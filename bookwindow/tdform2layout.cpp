/*
 * Keeps the main window's controls as one constant table, a row for each control with its name,
 * kind, rectangle, caption, font and colours, and hands it out as a read-only view. The rows of L1
 * and Label4 also name the panel they lie on, so their rectangles count from that panel's corner.
 * An empty {} leaves a field unset, as in the button rows, which give no font or colours.
 */
#include "bookwindow/tdform2layout.h"

namespace MainWindowLayout {
namespace {
// The alpha byte of these values is 0. QColor(QRgb) ignores it and gives an opaque colour, but
// QColor::fromRgba would make them fully transparent.
constexpr QRgb black = 0x000000;
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb yellow = 0xFFFF00;
constexpr QRgb lime = 0x00FF00;
constexpr QStringView gothicFace = u"ＭＳ ゴシック";
constexpr QStringView pMinchoFace = u"ＭＳ Ｐ明朝";

// Panel1 has no caption of its own: the prompt line L1 lies on it.
const Control table[] = {
    {u"Label2", Kind::Label, {}, {15, 315, 32, 15}, u"英語", gothicFace, 15, {}, {}},
    {u"Label3", Kind::Label, {}, {225, 315, 48, 15}, u"日本語", gothicFace, 15, {}, {}},
    {u"OKButton", Kind::Button, {}, {430, 285, 75, 25}, u"終　了", {}, 0, {}, {}},
    {u"M1", Kind::Editor, {}, {10, 30, 400, 230}, {}, gothicFace, 16, black, white},
    {u"Eng", Kind::EntryBox, {}, {10, 336, 190, 24}, {}, gothicFace, 16, black, white},
    {u"Jap", Kind::EntryBox, {}, {220, 336, 190, 24}, {}, gothicFace, 16, black, white},
    {u"LB1", Kind::ListBox, {}, {16, 192, 353, 17}, {}, {}, 0, {}, {}},
    {u"TestButton", Kind::Button, {}, {430, 30, 75, 25}, u"テスト", {}, 0, {}, {}},
    {u"ReplaceButton1", Kind::Button, {}, {430, 70, 75, 25}, u"検索・置換", {}, 0, {}, {}},
    {u"Panel1", Kind::Panel, {}, {10, 280, 300, 30}, {}, {}, 0, {}, black},
    {u"L1", Kind::Label, u"Panel1", {16, 3, 21, 19}, u"L1", pMinchoFace, 19, yellow, black},
    {u"UndoButton", Kind::Button, {}, {430, 110, 75, 25}, u"元に戻す", {}, 0, {}, {}},
    {u"BackColorButton", Kind::Button, {}, {430, 150, 75, 25}, u"背景色", {}, 0, {}, {}},
    {u"HelpButton", Kind::Button, {}, {430, 190, 75, 25}, u"ヘルプ", {}, 0, {}, {}},
    {u"AboutButton", Kind::Button, {}, {430, 230, 75, 25}, u"Ver 情報", {}, 0, {}, {}},
    {u"Panel2", Kind::Panel, {}, {10, 4, 399, 23}, u"  単語は自動保存されます", gothicFace, 13, lime, black},
    {u"Label4", Kind::Label, u"Panel2", {220, 3, 42, 13}, u"Label4", gothicFace, 13, yellow, black},
};
}

std::span<const Control> controls()
{
    // The span takes its length from the array, so a new row needs no count, and it stays valid
    // for the whole run.
    return table;
}

}
