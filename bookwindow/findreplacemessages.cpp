/*
 * Joins the find and replace messages piece by piece, without placeholders, so a "%1" in the
 * learner's text appears as typed.
 */
#include "bookwindow/findreplacemessages.h"

QString notFoundAfterMessage(const QString& findText)
{
    return QStringLiteral("ここから後の単語には、\n\n『 ") + findText + QStringLiteral(" 』")
        + QStringLiteral("\n\n") + QStringLiteral("は、見つかりません！");
}

QString notFoundInBookMessage(const QString& findText)
{
    return QStringLiteral("この単語帳から　\n\n『 ") + findText + QStringLiteral(" 』")
        + QStringLiteral("\n\n") + QStringLiteral("は、発見されませんでした！");
}

// Count 3 with "cat" and "dog" puts "3" and "『 cat 』" before the blank line, "『 dog 』" after it.
QString replacedMessage(int count, const QString& findText, const QString& replaceText)
{
    return QString::number(count) + QStringLiteral("  箇所の  ") + QStringLiteral("『 ") + findText
        + QStringLiteral(" 』") + QStringLiteral(" を、") + QStringLiteral("\n\n") + QStringLiteral(" 『 ")
        + replaceText + QStringLiteral(" 』") + QStringLiteral(" に、置き換えました。");
}
