// Lines held in a few large texts.
#include "formats/linetexts.h"

#include <gtest/gtest.h>

namespace {

TEST(LineTexts, HoldTheLinesInOrderWhateverTheyHold)
{
    const QStringList cases[] = {
        {},
        {QString()},
        {QStringLiteral("a_あ"), QString(), QStringLiteral("b_い"), QString()},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(u'|').toStdString());
        const LineTexts whole(lines);
        EXPECT_EQ(whole.lineCount(), lines.size());
        // The "\n" after each line, the last included, is what tells a list with one empty line
        // from an empty list.
        EXPECT_EQ(whole.joined().count(u'\n'), lines.size());
        const LineTexts pieces(lines, 2);
        // Rounded up: five lines at two a text give three texts, the last with one line; an empty
        // list gives no text at all.
        EXPECT_EQ(pieces.textCount(), (lines.size() + 1) / 2);
        for (qsizetype i = 0; i < pieces.textCount(); ++i)
            EXPECT_LE(pieces.textAt(i).lineCount(), 2);
        EXPECT_EQ(pieces.lineCount(), lines.size());
        EXPECT_EQ(pieces.toStringList(), lines);
        // How the lines are divided into texts must not show in the joined text.
        EXPECT_EQ(pieces.joined(), whole.joined());
        QStringList viewed;
        // The views are copied to strings here; pieces is a named object, so its texts outlive the
        // loop that reads them.
        for (const QStringView line : pieces.views())
            viewed.append(line.toString());
        EXPECT_EQ(viewed, lines);
    }
}

TEST(LineTexts, TextGivesAtMostTheLinesAskedFor)
{
    LineTexts lines;
    // The count given with a text is an upper limit: of the three lines in this text two are kept,
    // and a later append continues right after them.
    lines.append(QStringLiteral("a\nb\n\n"), 2);
    EXPECT_EQ(lines.lineCount(), 2);
    EXPECT_EQ(lines.toStringList(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(lines.joined(), QStringLiteral("a\nb\n"));  // what follows the lines is left out
    lines.append(QStringLiteral("c\nunended"), 5);  // a line needs its "\n"
    EXPECT_EQ(lines.toStringList(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    lines.append(QStringLiteral("never a line\n"), 0);  // no lines: not kept
    EXPECT_EQ(lines.textCount(), 2);
}

TEST(LineTexts, ACopySharesTheTextsAndARangeReadsEverySource)
{
    const QStringList list{QStringLiteral("x_1"), QStringLiteral("y_2"), QStringLiteral("z_3")};
    const LineTexts texts(list);
    LineTexts both = texts;
    both.append(texts);
    // texts holds one text, so text 1 of both is the appended one. Sharing means that neither
    // append nor joined() on a single text copied the characters.
    EXPECT_TRUE(both.textAt(1).joined().isSharedWith(texts.joined()));
    EXPECT_EQ(both.lineCount(), 6);

    // These views point into the strings of list, which must stay alive and unchanged while
    // reversed is read.
    const std::vector<QStringView> reversed{list[2], list[1], list[0]};
    // Reads a range made from any of the three sources and returns the lines seen, with whether
    // the end was reached. The refusal comes after the line is stored: with stopAfter 2 the second
    // line is still in the result, and forEachLine returns false.
    const auto read = [](LineRange range, int stopAfter) {
        QStringList lines;
        const bool all = range.forEachLine([&](QStringView line) {
            lines.append(line.toString());
            return lines.size() < stopAfter;
        });
        return std::make_pair(lines, all);
    };
    EXPECT_EQ(read(texts, 10), std::make_pair(list, true));
    EXPECT_EQ(read(list, 10), std::make_pair(list, true));
    EXPECT_EQ(read(reversed, 10), std::make_pair(QStringList({list[2], list[1], list[0]}), true));
    // Reading stops when take refuses a line.
    EXPECT_EQ(read(texts, 2), std::make_pair(QStringList({list[0], list[1]}), false));
    EXPECT_EQ(read(reversed, 1), std::make_pair(QStringList({list[2]}), false));
}

} // namespace
