/*
 * Supplies fonts sized in pixels, registers substitutes for the face names, and converts point
 * sizes at 96 dpi.
 */
#include "platform/fonts.h"

void installFontSubstitutions()
{
    QFont::insertSubstitution(gothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(pGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(mincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(pMincho, QStringLiteral("IPAPMincho"));
}

QFont windowFont(const QString& face, int pixelSize, bool bold)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int pointsToPixels(int points)
{
    switch (points) {
    case 9: return 12;
    case 12: return 16;
    case 14: return 19;
    case 16: return 21;
    case 18: return 24;
    // Adding 36, half of 72, rounds to the nearest pixel: 10 points give 996 / 72 = 13.
    default: return (points * 96 + 36) / 72;
    }
}
