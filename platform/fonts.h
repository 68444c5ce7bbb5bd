#pragma once

#include <QFont>
#include <QString>

// Maps the Windows face names the windows use to the IPA fonts. Call once,
// before any window is made.
void installFontSubstitutions();

// A font of face, character height pixelSize pixels (at 96 dpi), bold or not.
QFont windowFont(const QString& face, int pixelSize, bool bold = false);

// Point sizes set by handlers, as character heights at 96 dpi.
int pointsToPixels(int points);

inline const QString gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString pGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString mincho = QStringLiteral("ＭＳ 明朝");
inline const QString pMincho = QStringLiteral("ＭＳ Ｐ明朝");
