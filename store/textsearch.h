#pragma once

#include <QString>
#include <QStringView>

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

// The messages of find and replace. A line break is "\n".
QString notFoundAfterMessage(const QString& findText);
QString notFoundInBookMessage(const QString& findText);
QString replacedMessage(int count, const QString& findText, const QString& replaceText);

// The longest start of text that fits in maxBytes CP932 bytes, cut between
// characters (a surrogate pair is never split).
QString cutToCp932Bytes(const QString& text, int maxBytes);
