#pragma once

#include <QFont>
#include <QStringList>

// The smallest size at which a text that does not fit its box is shown, in points.
inline constexpr int smallestFitPoints = 9;

// How a text is shown in a box of a given width.
struct FittedText
{
    int points = 0;     // the size, in points
    QStringList lines;  // the text on one line, or the lines it wraps onto at 9 pt
};

// Fits text in a box width pixels wide, in font's face: at points when it fits on
// one line; else at the first smaller size, a point at a time, at which it does,
// down to 9 pt; else at 9 pt, broken into lines that each fit, between words where
// it can and anywhere else where it must. The lines joined give the text again.
FittedText fitText(const QString& text, const QFont& font, int points, int width);

// Phrases (the parts of a sentence between which a line may break) set on lines
// width pixels wide in font: as many phrases a line as fit, a phrase wider than a line
// on a line of its own. The lines joined give the phrases joined.
QStringList phraseLines(const QStringList& phrases, const QFont& font, int width);
