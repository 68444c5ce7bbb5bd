#pragma once

#include "platform/fonts.h"
#include "wordtest/layout.h"

#include <QSize>

// The direction dialog's layout, at 96 dpi.
namespace DirectionDialogLayout {
inline const QString caption = QStringLiteral("出題形式の選択");
inline constexpr QSize clientSize{192, 166};
inline const ControlLayout window{{}, pGothic, 12, {}, {}};

// In tab order.
inline const ControlLayout startButton{{15, 130, 75, 25}, {}, 0, {}, QStringLiteral("スタート")};
inline const ControlLayout cancelButton{{100, 130, 75, 25}, {}, 0, {}, QStringLiteral("キャンセル")};
inline const ControlLayout directionGroup{{15, 15, 160, 105}, {}, 0, {}, QStringLiteral("出題形式")};

// The radio group's items, one column, sharing the height below the caption evenly.
inline const ControlLayout directionItems[] = {
    {{8, 13, 150, 44}, {}, 0, {}, QStringLiteral("英語を日本語に")},
    {{8, 57, 150, 44}, {}, 0, {}, QStringLiteral("日本語を英語に")},
};
}
