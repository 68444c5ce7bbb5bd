/*
 * Describes the main window as constant data: a table of controls, joined with the title, client
 * size and font into one object that the accessor hands out. No widget is made here. A row refers
 * to its parent by name, and rows are in creation order, so a panel must stand before the label on
 * it. Such a label is placed from its panel's corner: promptLabel at 16, 3 on a panel at 10, 280
 * lies at 26, 283 in the window.
 */
#include "bookwindow/mainwindowlayout.h"

#include "platform/programidentity.h"

namespace {
using Kind = ControlKind;

// promptPanel has no caption of its own: the prompt line promptLabel lies on it.
// editor is the window's own word book editor.
const ControlLayout controls[] = {
    {u"englishLabel", Kind::Label, {}, {15, 315, 32, 15}, u"英語", gothic, 15, false, {}, {}},
    {u"japaneseLabel", Kind::Label, {}, {225, 315, 48, 15}, u"日本語", gothic, 15, false, {}, {}},
    {u"endButton", Kind::EnterButton, {}, {430, 285, 75, 25}, u"終　了", {}, 0, false, {}, {}},
    {u"editor", Kind::Own, {}, {10, 30, 400, 230}, {}, gothic, 16, false, Colour::black, Colour::white},
    {u"englishBox", Kind::EntryBox, {}, {10, 336, 190, 24}, {}, gothic, 16, false, Colour::black, Colour::white},
    {u"japaneseBox", Kind::EntryBox, {}, {220, 336, 190, 24}, {}, gothic, 16, false, Colour::black, Colour::white},
    {u"listBox", Kind::ListBox, {}, {16, 192, 353, 17}, {}, {}, 0, false, {}, {}},
    {u"testButton", Kind::EnterButton, {}, {430, 30, 75, 25}, u"テスト", {}, 0, false, {}, {}},
    {u"findReplaceButton", Kind::EnterButton, {}, {430, 70, 75, 25}, u"検索・置換", {}, 0, false, {}, {}},
    {u"promptPanel", Kind::Panel, {}, {10, 280, 300, 30}, {}, {}, 0, false, {}, Colour::black},
    {u"promptLabel", Kind::Label, u"promptPanel", {16, 3, 21, 19}, u"L1", pMincho, 19, false, Colour::yellow, Colour::black},
    {u"undoButton", Kind::EnterButton, {}, {430, 110, 75, 25}, u"元に戻す", {}, 0, false, {}, {}},
    {u"colourButton", Kind::EnterButton, {}, {430, 150, 75, 25}, u"背景色", {}, 0, false, {}, {}},
    {u"helpButton", Kind::EnterButton, {}, {430, 190, 75, 25}, u"ヘルプ", {}, 0, false, {}, {}},
    {u"aboutButton", Kind::EnterButton, {}, {430, 230, 75, 25}, u"Ver 情報", {}, 0, false, {}, {}},
    {u"countPanel", Kind::Panel, {}, {10, 4, 399, 23}, u"  単語は自動保存されます", gothic, 13, false, Colour::lime, Colour::black},
    {u"countLabel", Kind::Label, u"countPanel", {220, 3, 42, 13}, u"Label4", gothic, 13, false, Colour::yellow, Colour::black},
};

// The client size must hold every row without a parent: the buttons end at 430 + 75 = 505 of 528
// across, the entry boxes at 336 + 24 = 360 of 382 down.
const WindowLayout layout{programTitle, {528, 382}, gothic, 12, {}, controls};
}

// Returns a reference to the one constant object, valid until the program ends.
const WindowLayout& mainWindowLayout()
{
    return layout;
}
