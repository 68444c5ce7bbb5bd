// Lines held a piece to one text.
#include "formats/linepiece.h"

#include <gtest/gtest.h>

namespace {

TEST(LinePieces, HoldTheLinesInOrderWhateverTheyHold)
{
    const QStringList cases[] = {
        {},
        {QString()},
        {QStringLiteral("a_あ"), QString(), QStringLiteral("b_い"), QString()},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(u'|').toStdString());
        const LinePiece whole = pieceOf(lines);
        // Each line, the last one included, is followed by "\n". That keeps no lines (no "\n")
        // apart from one empty line (one "\n").
        EXPECT_EQ(whole.lineCount, lines.size());
        EXPECT_EQ(whole.text.count(u'\n'), lines.size());
        const LinePieces pieces = piecesOf(lines, 2);
        // The division rounds up: five lines in pieces of two give (5 + 1) / 2 = 3 pieces, and no
        // lines give none.
        EXPECT_EQ(pieces.size(), size_t((lines.size() + 1) / 2));
        for (const LinePiece& piece : pieces)
            EXPECT_LE(piece.lineCount, 2);
        EXPECT_EQ(lineCountOf(pieces), lines.size());
        EXPECT_EQ(linesOf(pieces), lines);
    }
}

TEST(LinePieces, TextGivesAtMostTheLinesAskedFor)
{
    QStringList lines;
    // The text holds three lines, but only two are asked for. The result is the number of lines
    // added, and they go after those already in the list.
    EXPECT_EQ(appendLinesOfText(lines, u"a\nb\n\n", 2), 2);
    EXPECT_EQ(lines, QStringList({"a", "b"}));
    EXPECT_EQ(appendLinesOfText(lines, u"c\nunended", 5), 1);  // a line needs its "\n"
    EXPECT_EQ(lines, QStringList({"a", "b", "c"}));
}

} // namespace
