// Fitting a question or verdict into its box: smaller sizes a point at a time down
// to 9 pt, then lines at 9 pt. Measured with the window's own fonts.
#include "platform/fonts.h"
#include "wordtest/textfit.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
// The width in pixels of text on one line. Expected widths are measured here instead of written as
// numbers, so the tests do not depend on which font stands in for pGothic. windowFont takes
// pixels, hence the conversion: 9 pt is 12 pixels.
int advanceAt(const QString& text, int points)
{
    return QFontMetrics(windowFont(pGothic, pointsToPixels(points))).horizontalAdvance(text);
}

// Appends whole pieces, then cuts, so the end may fall inside a piece: 26 copies of the five
// characters 延期する、 make 130, cut to 127. An empty piece would loop forever for a positive length.
QString repeatedTo(const QString& piece, int length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

class FitText : public testing::Test
{
protected:
    // Runs before the first fixture object is built, so the substitutions are in place when face
    // is made.
    static void SetUpTestSuite() { installFontSubstitutions(); }
    const QFont face = windowFont(pGothic, 16);
};
}

TEST_F(FitText, TextThatFitsKeepsItsSizeAndItsOneLine)
{
    // The empty text must still give one line, an empty one, and not an empty list.
    for (const QString& text : {QStringLiteral("apple"), QStringLiteral("延期する"), QString()}) {
        const FittedText fitted = fitText(text, face, 16, 272);
        EXPECT_EQ(fitted.points, 16);
        EXPECT_EQ(fitted.lines, QStringList{text});
    }
    // Exactly as wide as the box still fits.
    const QString exact = QStringLiteral("I would rather not say");
    EXPECT_EQ(fitText(exact, face, 12, advanceAt(exact, 12)).points, 12);
}

TEST_F(FitText, ATooWideTextTakesTheLargestSmallerSizeThatFits)
{
    const QString text = QStringLiteral("I would rather not say anything");
    for (int target = 15; target >= smallestFitPoints; --target) {
        SCOPED_TRACE(target);
        const int width = advanceAt(text, target);
        // The box is exactly as wide as the text at target. This check, with those of the earlier
        // rounds, shows that the larger sizes up to 16 are too wide, which leaves target as the
        // only right result.
        ASSERT_GT(advanceAt(text, target + 1), width);
        const FittedText fitted = fitText(text, face, 16, width);
        EXPECT_EQ(fitted.points, target);
        EXPECT_EQ(fitted.lines, QStringList{text});
    }
}

TEST_F(FitText, BeyondNinePointsTheTextWrapsAtNineIntoLinesThatFit)
{
    struct WrapCase
    {
        const char* name;
        QString text;
        // Where a line may end. ByLineBreakRules has no check of its own below; those texts are
        // tested for width and completeness only.
        enum { BetweenWords, Anywhere, ByLineBreakRules } breaks;
    };
    const WrapCase cases[] = {
        {"255-byte English phrase", repeatedTo(QStringLiteral("I would rather not say anything about it. "), 255), WrapCase::BetweenWords},
        {"255 letters without a space", QString(255, u'w'), WrapCase::Anywhere},
        {"255-byte Japanese half", repeatedTo(QStringLiteral("延期する、先延ばしにする（例：会議を延期する）"), 127), WrapCase::ByLineBreakRules},
        {"a verdict", QStringLiteral(" 残念！ 正解は [ ") + repeatedTo(QStringLiteral("延期する、"), 127) + QStringLiteral(" ]"), WrapCase::ByLineBreakRules},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int width : {256, 272}) {
            const FittedText fitted = fitText(c.text, face, 16, width);
            EXPECT_EQ(fitted.points, smallestFitPoints);
            ASSERT_GT(fitted.lines.size(), 2);
            // Joining without a separator shows that wrapping drops and adds nothing, so a space
            // at a break has to stay in its line.
            EXPECT_EQ(fitted.lines.join(QString()), c.text);
            for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
                const QString& line = fitted.lines[i];
                // Spaces at a line's end hang past the edge, as in any wrapped text.
                QString shown = line;
                while (shown.endsWith(u' '))
                    shown.chop(1);
                EXPECT_LE(advanceAt(shown, smallestFitPoints), width) << line.toStdString();
                // The last line ends where the text does, and has no next line to read below.
                if (i + 1 == fitted.lines.size())
                    continue;
                // A word is never cut; a text without spaces fills each line.
                if (c.breaks == WrapCase::BetweenWords) {
                    EXPECT_TRUE(line.endsWith(u' ')) << line.toStdString();
                }
                if (c.breaks == WrapCase::Anywhere) {
                    // The line with the next line's first character added must be too wide, or the
                    // break came too early.
                    EXPECT_GT(advanceAt(line + fitted.lines[i + 1].left(1), smallestFitPoints), width);
                }
            }
        }
    }
}
