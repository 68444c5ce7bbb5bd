#pragma once

#include "platform/windowlayout.h"

// The test window's layout. The controls of a question lie inside frame, placed
// relative to it; practiceLabel lies in the free strip under frame, hidden but on a
// result with missed pairs; recordLabel, shown on every result, takes that strip when
// practiceLabel is hidden and the line under it (the window growing by a line) when
// not. verdictStrip lies at the same place in the same font, shown only with a
// verdict: a wrong answer against the right one with the offer to count it as right,
// or the lenient rules that made an answer right; it wraps, and the window grows to
// hold it. verdictBox is the window's own judgement box, a VerdictBox, which shows a long verdict on several lines. Labels size themselves to
// their text from the given top-left. The edit boxes are black and have no frame.
namespace TestWindowLayout {
inline const ControlLayout controls[] = {
    {u"frame", ControlKind::GroupBox, {}, {16, 16, 320, 200}, u"GroupBox1", pGothic, 16, false, Colour::lime,
     Colour::black},
    {u"instructionLabel", ControlKind::SizedLabel, u"frame", {20, 30, 284, 16}, u"次の日本語に対応する英語を答えなさい。",
     pGothic, 16, false, Colour::lime, {}},
    {u"questionLabel", ControlKind::SizedLabel, u"frame", {40, 70, 43, 19}, u"QOut", pGothic, 19, false, Colour::yellow,
     {}},
    {u"answerBox", ControlKind::EntryBox, u"frame", {40, 105, 260, 25}, u"AnsIn", pGothic, 16, false, Colour::aqua,
     Colour::black},
    {u"verdictBox", ControlKind::Own, u"frame", {40, 140, 260, 24}, u"Hantei", pGothic, 16, false, Colour::lime,
     Colour::black},
    {u"hintLabel", ControlKind::SizedLabel, u"frame", {40, 170, 159, 16}, u"[Enter] で次へ進みます", pGothic, 16, false,
     Colour::red, {}},
    {u"practiceLabel", ControlKind::SizedLabel, {}, {56, 218, 233, 16}, u"[ R ] で間違えた問題をもう一度", pGothic, 16,
     false, Colour::red, {}},
    {u"verdictStrip", ControlKind::Label, {}, {56, 218, 280, 16}, {}, pGothic, 16, false, Colour::red, {}},
    {u"recordLabel", ControlKind::SizedLabel, {}, {56, 218, 180, 16}, u"[ S ] で学習の記録を見る", pGothic, 16, false,
     Colour::red, {}},
};

inline const WindowLayout window{u"単語のテスト　・・・出題１０問 ", {352, 236}, pGothic, 12, Colour::black, controls};

// What the handlers set.
inline constexpr QRgb questionColour = Colour::yellow;
inline constexpr QRgb judgementColour = Colour::white;
inline constexpr QRgb resultColour = Colour::white;
inline constexpr int resultPoints = 18;

// Where long texts are fitted (see fitText): the question label reaches to 8 pixels
// inside the frame's right edge, the judgement box's text to its own margins. The
// question takes at most this height before the controls under it move down.
inline constexpr int questionWidth = 320 - 40 - 8;
inline constexpr int verdictWidth = 260 - 2 * 2;
inline constexpr int questionHeight = 105 - 70 - 4;
inline constexpr int verdictPoints = 12;
// The height of a line under the frame.
inline constexpr int lineUnderFrame = 18;

// The verdict strip's marks: characters typed as expected, typed but not expected
// (struck out), expected but not typed (underlined), and the note of lenient rules.
inline constexpr QRgb sameColour = Colour::white;
inline constexpr QRgb extraColour = Colour::red;
inline constexpr QRgb missingColour = Colour::yellow;
inline constexpr QRgb noteColour = Colour::white;
// A run typed in another width or case (overlined), and its tag.
inline constexpr QRgb otherFormColour = Colour::aqua;
inline constexpr QRgb formTagColour = Colour::white;
// The strip's room in lines when it first shows: the window grows once to hold it.
inline constexpr int stripLines = 4;
// Its margin under the frame and above the window's bottom edge.
inline constexpr int stripGap = 2;

// The layout's place of a control.
inline QRect placeOf(QStringView name)
{
    for (const ControlLayout& control : controls) {
        if (control.name == name)
            return control.geometry;
    }
    return {};
}
}
