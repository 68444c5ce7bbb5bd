#include "wordbook/textsearch.h"

#include "wordbook/linemirror.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <algorithm>
#include <optional>

int findForward(const QTextDocument& document, QStringView text, int from)
{
    // The document's mirror holds its lines in a few large pieces: searched there, no
    // line is copied out of the document.
    return LineMirror::of(const_cast<QTextDocument*>(&document)).find(text, qMax(0, from));
}

namespace {
// What an edit of from into to must change: the letters between their common start
// and their common end. Never splits a surrogate pair.
struct Difference
{
    int prefix = 0;
    int removedLength = 0;
    int insertedLength = 0;
};

Difference differenceBetween(QStringView from, QStringView to)
{
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype prefix = 0;
    while (prefix < shorter && from[prefix] == to[prefix])
        ++prefix;
    if (prefix > 0 && from[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && from[from.size() - suffix].isLowSurrogate())
        --suffix;
    return {int(prefix), int(from.size() - prefix - suffix), int(to.size() - prefix - suffix)};
}
// The one character format of a document that holds no other (a plain text editor's);
// none when it holds several.
std::optional<QTextCharFormat> onlyCharFormatOf(const QTextDocument& document)
{
    std::optional<QTextCharFormat> only;
    for (const QTextFormat& format : document.allFormats()) {
        if (!format.isCharFormat())
            continue;
        if (only)
            return std::nullopt;
        only = format.toCharFormat();
    }
    return only;
}
} // namespace

ReplaceAllResult replaceAll(QTextCursor& cursor, QStringView findText, const QString& replaceText)
{
    ReplaceAllResult result;
    QTextDocument* document = cursor.document();
    result.occurs = occursIn(*document, findText);
    if (!result.occurs)
        return result;
    // Each search starts after the text just inserted, in the text that followed it
    // before: the matches are those of the text as it is now, from the end of the
    // selection on, each after the end of the last. They are found first, in one pass.
    const int start = cursor.hasSelection() ? cursor.selectionEnd() : 0;
    LineMirror& mirror = LineMirror::of(document);
    const std::vector<int> matches = mirror.findAll(findText, start);
    const int findLength = int(findText.size());
    // The mirror is told what the whole text becomes, so that it need not read every
    // line between the first and the last replacement again.
    std::vector<std::pair<int, int>> places;
    places.reserve(matches.size() + 1);
    if (cursor.hasSelection())
        places.emplace_back(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    for (const int match : matches)
        places.emplace_back(match, findLength);
    mirror.expectReplaced(places, replaceText);
    // One edit: the editor lays out and reports the change once, and one Undo
    // takes the whole Replace all back.
    cursor.beginEditBlock();
    // How far the text from the start point on has moved by the insertions so far.
    int shift = 0;
    if (cursor.hasSelection()) {
        cursor.insertText(replaceText);
        ++result.count;
        shift = cursor.position() - start;
    }
    // Only what differs between the find text and its replacement is edited: the
    // document's work per edit is the larger part of a long Replace all, and an edit
    // that only inserts or only removes costs it about half of one that does both.
    const Difference difference = differenceBetween(findText, replaceText);
    const QString inserted = replaceText.mid(difference.prefix, difference.insertedLength);
    const int growth = int(replaceText.size()) - findLength;
    // An insertion takes the format of the text where it goes: where there is only one,
    // it is given rather than looked up in the document for each.
    const std::optional<QTextCharFormat> onlyFormat = onlyCharFormatOf(*document);
    for (const int match : matches) {
        result.matched = true;
        const int at = match + shift + difference.prefix;
        cursor.setPosition(at);
        if (difference.removedLength > 0)
            cursor.setPosition(at + difference.removedLength, QTextCursor::KeepAnchor);
        if (!inserted.isEmpty() && onlyFormat)
            cursor.insertText(inserted, *onlyFormat);
        else if (!inserted.isEmpty())
            cursor.insertText(inserted);
        else if (cursor.hasSelection())
            cursor.removeSelectedText();
        ++result.count;
        shift += growth;
    }
    if (result.matched)
        cursor.setPosition(matches.back() + shift + findLength);
    cursor.endEditBlock();
    mirror.expectNothing();
    return result;
}
