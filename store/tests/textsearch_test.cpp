// Forward search in the editor's document and the byte cut of the find texts.
#include "store/textsearch.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
TEST(FindForward, SearchesFromThePointToTheEndInDocumentPositions)
{
    // Each line break takes one position, so the lines start at 0, 6 and 12, with a last, empty
    // one at 20. The second "cat" begins four characters into the third line: 12 + 4 = 16.
    QTextDocument document;
    document.setPlainText(QStringLiteral("cat_猫\nDog_犬\ndog cat\n"));
    struct Case
    {
        QString text;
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
        // Tells which row failed, since the rows share one EXPECT_EQ.
        SCOPED_TRACE(c.text.toStdString() + " from " + std::to_string(c.from));
        EXPECT_EQ(findForward(document, c.text, c.from), c.expected);
    }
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
    // A line takes 8 positions with its break, so the matches lie at 5, 13, 21 and so on. Adding 2
    // steps over the two characters found: from 5 to 7, the line break, where nothing is left in
    // that line and the search goes on to the next.
    for (int at = findForward(document, u"単語", 0); at >= 0; at = findForward(document, u"単語", at + 2))
        ++found;
    EXPECT_EQ(found, 2000);
}

// The limit counts CP932 bytes, not QString units: "単語帳" within 5 bytes keeps two characters, 4
// bytes, because the third would make 6.
TEST(CutToCp932Bytes, KeepsWholeCharactersWithinTheLimit)
{
    struct Case
    {
        QString text;
        int maxBytes;
        QString expected;
    };
    // Two UTF-16 units in the QString but one byte in the count: after "ab" it fits whole in a
    // limit of 3 and is left out whole at 2.
    const QString emoji = QStringLiteral("\U0001F600");  // not in CP932: one '?' byte
    const Case cases[] = {
        {QStringLiteral("abc"), 255, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("単語帳"), 5, QStringLiteral("単語")},
        {QStringLiteral("a単語"), 4, QStringLiteral("a単")},
        {QStringLiteral("ｶﾀｶﾅ"), 3, QStringLiteral("ｶﾀｶ")},  // half-width kana: one byte each
        {QStringLiteral("ab") + emoji + QStringLiteral("c"), 3, QStringLiteral("ab") + emoji},
        {QStringLiteral("ab") + emoji, 2, QStringLiteral("ab")},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cutToCp932Bytes(c.text, c.maxBytes), c.expected);
    }
}

TEST(FindReplaceMessages, AreTheProgramsTexts)
{
    EXPECT_EQ(notFoundAfterMessage(QStringLiteral("cat")),
              QStringLiteral("ここから後の単語には、\n\n『 cat 』\n\nは、見つかりません！"));
    EXPECT_EQ(notFoundInBookMessage(QStringLiteral("猫")),
              QStringLiteral("この単語帳から　\n\n『 猫 』\n\nは、発見されませんでした！"));
    // With an empty replacement the brackets still hold two spaces, one from each side.
    EXPECT_EQ(replacedMessage(12, QStringLiteral("a"), QString()),
              QStringLiteral("12  箇所の  『 a 』 を、\n\n 『  』 に、置き換えました。"));
}
}
