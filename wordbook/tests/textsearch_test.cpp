// Forward search and Replace all in the editor's document, and the messages of
// find and replace.
#include "wordbook/textsearch.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// A line end counts as one position, so in this text "Dog" starts at 6, "犬" is at 10 and the last
// "cat" at 16. The result is the position where the match starts, or -1.
TEST(FindForward, SearchesFromThePointToTheEndInDocumentPositions)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("cat_猫\nDog_犬\ndog cat\n"));
    struct Case
    {
        QString text;
        // May lie outside the document: a start below 0 searches from the beginning, and one past
        // the end finds nothing.
        int from;
        int expected;
    };
    const Case cases[] = {
        {QStringLiteral("cat"), 0, 0},
        {QStringLiteral("cat"), 1, 16},         // the next line on
        {QStringLiteral("cat"), 16, 16},        // a match at the start point
        {QStringLiteral("cat"), 17, -1},
        {QStringLiteral("dog"), 0, 12},         // letter case matters
        {QStringLiteral("Dog"), 0, 6},
        {QStringLiteral("犬"), 0, 10},
        {QStringLiteral("og_"), 0, 7},          // inside a word
        {QStringLiteral("猫\nDog"), 0, -1},     // never across a line end
        {QString(), 0, -1},                     // an empty text never matches
        {QStringLiteral("cat"), 1000, -1},      // a start past the end
        {QStringLiteral("cat"), -5, 0},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows run within one test.
        SCOPED_TRACE(c.text.toStdString() + " from " + std::to_string(c.from));
        EXPECT_EQ(findForward(document, c.text, c.from), c.expected);
    }
    // Searches the whole text under the same rule on letter case: "CAT" is not found although
    // "cat" is there twice.
    EXPECT_TRUE(occursIn(document, QStringLiteral("犬")));
    EXPECT_FALSE(occursIn(document, QStringLiteral("CAT")));
}

TEST(FindForward, FindsEveryMatchWhenEachSearchStartsAfterTheLast)
{
    QTextDocument document;
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("word_単語\n");
    document.setPlainText(text);
    int found = 0;
    // "単語" is 2 positions long, so at + 2 is the first place after the match. Starting again at
    // the match itself would find it for ever, because a match at the start point counts.
    for (int at = findForward(document, u"単語", 0); at >= 0; at = findForward(document, u"単語", at + 2))
        ++found;
    EXPECT_EQ(found, 2000);
}

// With nothing selected, the whole document is worked through, also before the caret: the first
// case has its caret at 5 and still replaces the "cat" at 0. With a selection, the selected text
// is replaced first and then each occurrence after it; what stands before stays, as "a1" does in
// "a1b2b3b4b5".
TEST(ReplaceAll, ReplacesFromTheSelectionOnInOneUndoStep)
{
    struct Case
    {
        const char* name;
        QString text;
        int selectionStart, selectionEnd;  // equal: nothing selected, the caret there
        QString find, replace;
        QString expected;
        // Includes the selection, even where it does not hold the find text: "dog cat" with "dog"
        // selected counts 2.
        int count;
        // False in the one case where the find text stands only before the selection. The
        // selection is replaced and counted all the same.
        bool matched;
        // Counted in the new text, right behind the last replacement: in "a1b2b3b4b5" the last "b"
        // is at 8, so the caret is at 9.
        int caret;  // where the cursor ends, nothing selected
    };
    // Replaced text is not searched again, so "a" to "aa" comes to an end. Positions are UTF-16
    // units: each character of the surrogate case takes two, so its seven units end at caret 7.
    // Its old and new character differ only in the second half, and an edit of the differing part
    // must still leave whole pairs.
    const Case cases[] = {
        {"nothing selected: every occurrence", QStringLiteral("cat_猫\ncat cat\ndog_犬"), 5, 5,
         QStringLiteral("cat"), QStringLiteral("kitten"),
         QStringLiteral("kitten_猫\nkitten kitten\ndog_犬"), 3, true, 22},
        {"from the second of five", QStringLiteral("a1a2a3a4a5"), 2, 3, QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("a1b2b3b4b5"), 4, true, 9},
        {"an overlapping occurrence is used up", QStringLiteral("xxx"), 0, 0, QStringLiteral("xx"), QStringLiteral("y"),
         QStringLiteral("yx"), 1, true, 1},
        {"a replacement holding the find text ends", QStringLiteral("a_b\nba"), 0, 0, QStringLiteral("a"),
         QStringLiteral("aa"), QStringLiteral("aa_b\nbaa"), 2, true, 8},
        {"an empty replacement deletes", QStringLiteral("one two\ntwo"), 0, 0, QStringLiteral("two"), QString(),
         QStringLiteral("one \n"), 2, true, 5},
        {"the selection is replaced whatever it holds", QStringLiteral("dog cat"), 0, 3, QStringLiteral("cat"),
         QStringLiteral("x"), QStringLiteral("x x"), 2, true, 3},
        // Only what differs is edited: the text comes out the same.
        {"a shared start and end", QStringLiteral("colour_色\ncolours"), 0, 0, QStringLiteral("colour"),
         QStringLiteral("color"), QStringLiteral("color_色\ncolors"), 2, true, 13},
        {"a replacement around the find text", QStringLiteral("cat\ncat"), 0, 0, QStringLiteral("cat"),
         QStringLiteral("bobcats"), QStringLiteral("bobcats\nbobcats"), 2, true, 15},
        {"a replacement equal to the find text", QStringLiteral("a_b a"), 0, 0, QStringLiteral("a"),
         QStringLiteral("a"), QStringLiteral("a_b a"), 2, true, 5},
        {"surrogate pairs that share their first half", QStringLiteral("\U00020BB7x_\U00020BB7x"), 0, 0,
         QStringLiteral("\U00020BB7x"), QStringLiteral("\U00020B9Fx"), QStringLiteral("\U00020B9Fx_\U00020B9Fx"), 2,
         true, 7},
        {"a selection after the last occurrence", QStringLiteral("cat dog"), 4, 7, QStringLiteral("cat"),
         QStringLiteral("x"), QStringLiteral("cat x"), 1, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setPlainText(c.text);
        QTextCursor cursor(&document);
        cursor.setPosition(c.selectionStart);
        cursor.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
        const ReplaceAllResult result = replaceAll(cursor, c.find, c.replace);
        // True in each case, also where the only occurrence lies before the selection; this is
        // about the whole document, while matched is not.
        EXPECT_TRUE(result.occurs);
        EXPECT_EQ(result.count, c.count);
        EXPECT_EQ(result.matched, c.matched);
        EXPECT_EQ(document.toPlainText(), c.expected);
        // The caller's own cursor is checked, so replaceAll has to move it and not just a copy.
        EXPECT_FALSE(cursor.hasSelection());
        EXPECT_EQ(cursor.position(), c.caret);
        document.undo();  // one step takes the whole Replace all back
        EXPECT_EQ(document.toPlainText(), c.text);
        // Setting the text left no undo history, so if anything remained after one undo, the
        // replacement would have taken more than one step.
        EXPECT_FALSE(document.isUndoAvailable());
    }
}

// The selection from 4 to 9 covers "猫", the line end and "cat", just what the second find text
// spells. It still does not match, because a search does not cross a line end, and so the
// selection is not replaced either.
TEST(ReplaceAll, ChangesNothingWhenTheTextOccursNowhere)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Cat_猫\ncat_猫"));
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    // One document serves all three rounds, which works only because no round changes the text or
    // the selection.
    for (const QString& find : {QStringLiteral("CAT"), QStringLiteral("猫\ncat"), QString()}) {
        SCOPED_TRACE(find.toStdString());
        const ReplaceAllResult result = replaceAll(cursor, find, QStringLiteral("x"));
        EXPECT_FALSE(result.occurs);
        EXPECT_EQ(result.count, 0);
        EXPECT_EQ(document.toPlainText(), QStringLiteral("Cat_猫\ncat_猫"));
        EXPECT_EQ(cursor.selectionStart(), 4);  // the selection stays
        EXPECT_EQ(cursor.selectionEnd(), 9);
        EXPECT_FALSE(document.isUndoAvailable());
    }
}

// Inserted text takes the format of the text where it goes, also where the document
// holds more than one.
TEST(ReplaceAll, InsertedTextTakesTheFormatAroundIt)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("cot dog"));
    QTextCursor bold(&document);
    bold.setPosition(4);
    bold.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Bold);
    // Splits the line into two formats, plain "cot " and bold "dog", with one "o" in each.
    bold.mergeCharFormat(heavy);
    QTextCursor cursor(&document);
    EXPECT_EQ(replaceAll(cursor, u"o", QStringLiteral("oo")).count, 2);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("coot doog"));
    const auto weightAt = [&document](int position) {
        QTextCursor at(&document);
        at.setPosition(position + 1);  // the format of the character before
        return at.charFormat().fontWeight();
    };
    // In "coot doog" the second "o" of the plain word is at 2, and the bold word covers 5 to 8. A
    // single format used for both insertions would fail one of the two checks.
    EXPECT_NE(weightAt(2), QFont::Bold);
    for (const int position : {5, 6, 7, 8})
        EXPECT_EQ(weightAt(position), QFont::Bold) << position;
}

TEST(ReplaceAll, MakesTenThousandReplacementsInALargeWordBook)
{
    QTextDocument document;
    QStringList lines;
    // Even lines hold the find text and odd ones do not, which gives 10000 matches spread over the
    // whole document.
    for (int i = 0; i < 20000; ++i)
        lines << (i % 2 == 0 ? QStringLiteral("colour%1_色").arg(i) : QStringLiteral("word%1_単語").arg(i));
    document.setPlainText(lines.join(u'\n'));
    QTextCursor cursor(&document);
    const ReplaceAllResult result = replaceAll(cursor, u"colour", QStringLiteral("color"));
    EXPECT_EQ(result.count, 10000);
    // The lines were joined without a final break, so there is one block for each of them, and
    // replacing within lines must not add or remove any.
    EXPECT_EQ(document.blockCount(), 20000);
    EXPECT_EQ(document.findBlockByNumber(19998).text(), QStringLiteral("color19998_色"));
    EXPECT_EQ(findForward(document, u"colour", 0), -1);
}
}
