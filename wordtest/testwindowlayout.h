#pragma once

#include "platform/fonts.h"
#include "wordtest/layout.h"

#include <QSize>

// The test window's layout, at 96 dpi. frame is the window's only child; the
// other controls lie inside it, placed relative to it. Labels size themselves to
// their text from the given top-left.
namespace TestWindowLayout {
inline const QString caption = QStringLiteral("単語のテスト　・・・出題１０問 ");
inline constexpr QSize clientSize{352, 236};
inline const QColor background = LayoutColour::black;
inline const ControlLayout window{{}, pGothic, 12, {}, {}};

inline const ControlLayout frame{{16, 16, 320, 200}, pGothic, 16, LayoutColour::lime, QStringLiteral("GroupBox1")};
inline const ControlLayout instructionLabel{{20, 30, 284, 16}, pGothic, 16, LayoutColour::lime,
                                  QStringLiteral("次の日本語に対応する英語を答えなさい。")};
inline const ControlLayout questionLabel{{40, 70, 43, 19}, pGothic, 19, LayoutColour::yellow, QStringLiteral("QOut")};
// Edit boxes in tab order: black, no frame.
inline const ControlLayout answerBox{{40, 105, 260, 25}, pGothic, 16, LayoutColour::aqua, QStringLiteral("AnsIn")};
inline const ControlLayout verdictBox{{40, 140, 260, 24}, pGothic, 16, LayoutColour::lime, QStringLiteral("Hantei")};
inline const ControlLayout hintLabel{{40, 170, 159, 16}, pGothic, 16, LayoutColour::red,
                                  QStringLiteral("[Enter] で次へ進みます")};

// What the handlers set.
inline const QColor questionColour = LayoutColour::yellow;
inline const QColor judgementColour = LayoutColour::white;
inline const QColor resultColour = LayoutColour::white;
inline constexpr int resultPoints = 18;
}
