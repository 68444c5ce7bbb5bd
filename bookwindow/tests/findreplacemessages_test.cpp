/*
 * Compares the three find and replace texts character by character, with their line breaks,
 * doubled spaces and ideographic space, and lets the replacement be empty.
 */
#include "bookwindow/findreplacemessages.h"

#include <gtest/gtest.h>

TEST(FindReplaceMessages, AreTheProgramsTexts)
{
    EXPECT_EQ(notFoundAfterMessage(QStringLiteral("cat")),
              QStringLiteral("ここから後の単語には、\n\n『 cat 』\n\nは、見つかりません！"));
    EXPECT_EQ(notFoundInBookMessage(QStringLiteral("猫")),
              QStringLiteral("この単語帳から　\n\n『 猫 』\n\nは、発見されませんでした！"));
    EXPECT_EQ(replacedMessage(12, QStringLiteral("a"), QString()),
              QStringLiteral("12  箇所の  『 a 』 を、\n\n 『  』 に、置き換えました。"));
}
