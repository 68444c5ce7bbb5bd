#pragma once

#include <QString>
#include <QStringView>

class QTextCursor;
class QTextDocument;

// Forward search in the editor's document, in the document's own positions
// (QTextCursor positions). The comparison is exact, letter case mattering, and a
// match may begin anywhere, not only at a word. A match lies within one line:
// the find box holds no line breaks. An empty text never matches.
int findForward(const QTextDocument& document, QStringView text, int from);

// Whether text occurs anywhere in the document.
inline bool occursIn(const QTextDocument& document, QStringView text)
{
    return findForward(document, text, 0) >= 0;
}

// What a Replace all did.
struct ReplaceAllResult
{
    bool occurs = false;   // the find text occurs in the document; when not, nothing changed
    int count = 0;         // replacements made, the replaced starting selection included
    bool matched = false;  // a match was found after the starting point and selected
};

// Replace all on cursor's document, in one edit (one undo step, one change report).
// When the find text occurs anywhere: the cursor's selection, whatever it holds, is
// replaced first; then, from the end of the last insertion (or the top, when nothing
// was selected), each next match is selected and replaced, until no match is left.
// A search never looks again at text just inserted, so it always ends; occurrences
// before the starting selection stay. The cursor is left where the last step left it:
// right after the last insertion, with nothing selected.
ReplaceAllResult replaceAll(QTextCursor& cursor, QStringView findText, const QString& replaceText);
