/*
 * Fits text to a pixel width by measuring it in the font it will be drawn in. A whole text is
 * shrunk first and wrapped only at the smallest size, while a sentence given as phrases keeps its
 * font and breaks only between them.
 */
#include "wordtest/textfit.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace {
QFont atPoints(QFont font, int points)
{
    font.setPixelSize(pointsToPixels(points));
    return font;
}
}

FittedText fitText(const QString& text, const QFont& font, int points, int width)
{
    for (int size = points; size >= smallestFitPoints; --size) {
        if (QFontMetrics(atPoints(font, size)).horizontalAdvance(text) <= width)
            return {size, {text}};
    }
    // A size that starts below the minimum never enters the loop; it is kept, on one line, even if
    // too wide.
    if (points < smallestFitPoints)
        return {points, {text}};

    QTextLayout layout(text, atPoints(font, smallestFitPoints));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before textStart() and
        // textLength() are read.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return {smallestFitPoints, lines};
}

QStringList phraseLines(const QStringList& phrases, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& phrase : phrases) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + phrase) <= width)
            lines.back() += phrase;
        else
            lines << phrase;
    }
    return lines;
}
