/*
 * Searches a text document line by line, replaces matches through a cursor and builds the messages
 * about the outcome. findForward() returns cursor positions, so replaceAll() selects a match with
 * them unconverted. Each pass of its loop replaces the current selection, then selects the next
 * match, until a search gives -1.
 */
#include "store/textsearch.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

int findForward(const QTextDocument& document, QStringView text, int from)
{
    // indexOf() finds an empty text at the offset itself, so without this check the search would
    // report a match of no length.
    if (text.isEmpty())
        return -1;
    QTextBlock block = document.findBlock(qMax(0, from));
    if (!block.isValid())
        return -1;
    // Turns a document position into one within the line: 17 in a line starting at 12 gives 5.
    qsizetype offset = qMax(0, from - block.position());
    // Each line is looked at once, from the start point on: a Replace all over the
    // whole word book stays linear in its length.
    for (; block.isValid(); block = block.next(), offset = 0) {
        const QString line = block.text();
        const qsizetype index = QStringView(line).indexOf(text, offset, Qt::CaseSensitive);
        if (index >= 0)
            return block.position() + int(index);
    }
    return -1;
}

ReplaceAllResult replaceAll(QTextCursor& cursor, QStringView findText, const QString& replaceText)
{
    ReplaceAllResult result;
    const QTextDocument& document = *cursor.document();
    result.occurs = occursIn(document, findText);
    if (!result.occurs)
        return result;
    // One edit: the editor lays out and reports the change once, and one Undo
    // takes the whole Replace all back.
    cursor.beginEditBlock();
    for (;;) {
        int start = 0;
        if (cursor.hasSelection()) {
            // The cursor ends up after the inserted text, so a replacement is not searched again:
            // "a" to "aa" turns "a a" into "aa aa" with a count of 2.
            cursor.insertText(replaceText);
            ++result.count;
            start = cursor.position();
        }
        const int found = findForward(document, findText, start);
        if (found < 0)
            break;
        // Stays false when only a selection held on entry was replaced, though count is then 1.
        result.matched = true;
        cursor.setPosition(found);
        cursor.setPosition(found + int(findText.size()), QTextCursor::KeepAnchor);
    }
    cursor.endEditBlock();
    return result;
}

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

QString replacedMessage(int count, const QString& findText, const QString& replaceText)
{
    // Joined with +, so a "%1" in either text stays as it is.
    return QString::number(count) + QStringLiteral("  箇所の  ") + QStringLiteral("『 ") + findText
        + QStringLiteral(" 』") + QStringLiteral(" を、") + QStringLiteral("\n\n") + QStringLiteral(" 『 ")
        + replaceText + QStringLiteral(" 』") + QStringLiteral(" に、置き換えました。");
}
