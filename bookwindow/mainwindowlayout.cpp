#include "bookwindow/mainwindowlayout.h"

namespace MainWindowLayout {
namespace {
constexpr QRgb black = 0x000000;
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb yellow = 0xFFFF00;
constexpr QRgb lime = 0x00FF00;
constexpr QStringView gothicFace = u"ＭＳ ゴシック";
constexpr QStringView pMinchoFace = u"ＭＳ Ｐ明朝";

// promptPanel has no caption of its own: the prompt line promptLabel lies on it.
const Control table[] = {
    {u"englishLabel", Kind::Label, {}, {15, 315, 32, 15}, u"英語", gothicFace, 15, {}, {}},
    {u"japaneseLabel", Kind::Label, {}, {225, 315, 48, 15}, u"日本語", gothicFace, 15, {}, {}},
    {u"endButton", Kind::Button, {}, {430, 285, 75, 25}, u"終　了", {}, 0, {}, {}},
    {u"editor", Kind::Editor, {}, {10, 30, 400, 230}, {}, gothicFace, 16, black, white},
    {u"englishBox", Kind::EntryBox, {}, {10, 336, 190, 24}, {}, gothicFace, 16, black, white},
    {u"japaneseBox", Kind::EntryBox, {}, {220, 336, 190, 24}, {}, gothicFace, 16, black, white},
    {u"listBox", Kind::ListBox, {}, {16, 192, 353, 17}, {}, {}, 0, {}, {}},
    {u"testButton", Kind::Button, {}, {430, 30, 75, 25}, u"テスト", {}, 0, {}, {}},
    {u"findReplaceButton", Kind::Button, {}, {430, 70, 75, 25}, u"検索・置換", {}, 0, {}, {}},
    {u"promptPanel", Kind::Panel, {}, {10, 280, 300, 30}, {}, {}, 0, {}, black},
    {u"promptLabel", Kind::Label, u"promptPanel", {16, 3, 21, 19}, u"L1", pMinchoFace, 19, yellow, black},
    {u"undoButton", Kind::Button, {}, {430, 110, 75, 25}, u"元に戻す", {}, 0, {}, {}},
    {u"colourButton", Kind::Button, {}, {430, 150, 75, 25}, u"背景色", {}, 0, {}, {}},
    {u"helpButton", Kind::Button, {}, {430, 190, 75, 25}, u"ヘルプ", {}, 0, {}, {}},
    {u"aboutButton", Kind::Button, {}, {430, 230, 75, 25}, u"Ver 情報", {}, 0, {}, {}},
    {u"countPanel", Kind::Panel, {}, {10, 4, 399, 23}, u"  単語は自動保存されます", gothicFace, 13, lime, black},
    {u"countLabel", Kind::Label, u"countPanel", {220, 3, 42, 13}, u"Label4", gothicFace, 13, yellow, black},
};
}

std::span<const Control> controls()
{
    return table;
}

}
