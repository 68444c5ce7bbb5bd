#pragma once

#include "platform/windowlayout.h"

// The direction dialog's layout. The radio group's items lie in one column,
// sharing the height below the group's caption evenly.
namespace DirectionDialogLayout {
inline const ControlLayout controls[] = {
    {u"startButton", ControlKind::EnterButton, {}, {15, 130, 75, 25}, u"スタート", {}, 0, false, {}, {}},
    {u"cancelButton", ControlKind::EnterButton, {}, {100, 130, 75, 25}, u"キャンセル", {}, 0, false, {}, {}},
    {u"directionGroup", ControlKind::GroupBox, {}, {15, 15, 160, 105}, u"出題形式", {}, 0, false, {}, {}},
    {u"englishToJapaneseItem", ControlKind::RadioButton, u"directionGroup", {8, 13, 150, 44}, u"英語を日本語に", {}, 0,
     false, {}, {}},
    {u"japaneseToEnglishItem", ControlKind::RadioButton, u"directionGroup", {8, 57, 150, 44}, u"日本語を英語に", {}, 0,
     false, {}, {}},
};

inline const WindowLayout window{u"出題形式の選択", {192, 166}, pGothic, 12, {}, controls};
}
