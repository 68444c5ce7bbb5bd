#pragma once

#include "formats/linetexts.h"
#include "wordbook/linemirror.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

class QTextCursor;
class QTextDocument;

// What a Replace all did.
struct ReplaceAllResult
{
    bool occurs = false;   // the find text occurs in the document; when not, nothing changed
    int count = 0;         // replacements made, the replaced starting selection included
    bool matched = false;  // a match was found after the starting point and selected
};

// The word book while the program runs: the one document that holds it (the editor
// shows it, QPlainTextEdit::setDocument), the mirror of its lines, and every edit the
// program itself makes of it. One line is one text block. The document and its mirror
// live exactly as long as this object; the session and the windows share it
// (std::shared_ptr), so that none of them can outlive it.
class WordBookDocument : public QObject
{
    Q_OBJECT
public:
    explicit WordBookDocument(QObject* parent = nullptr);
    ~WordBookDocument() override;

    // The document, for the editor to show and edit.
    QTextDocument* document() const { return m_document.get(); }
    // The copy of the document's lines in a few large texts, kept in step with every edit.
    const LineMirror& mirror() const { return *m_mirror; }

    // Number of lines: the block count, less one when the last block is empty. O(1).
    int count() const;
    // Line index (0 <= index < count()), without its line break, whole however long.
    QString line(int index) const;
    // Every line, in order.
    QStringList lines() const;
    // The lines as they are now, taken at once (the mirror's texts are shared, not
    // copied), to be read later, also in another thread.
    LineTexts snapshot() const;
    // Every line followed by "\r\n"; empty for a word book without lines.
    QString wholeText() const;

    // Appends text (no line breaks) as the new last line and returns the document
    // position right after the inserted text (the end), where the caller puts the caret.
    // The append is not undoable: it clears the document's undo and redo stacks.
    // Throws Error LineInsertFailed when the document did not take it whole.
    int appendLine(const QString& text);
    // Appends lines (none holding a line break) after the last line, by the rule of
    // appendLine, as one edit the learner can undo in one step; returns how many.
    // Appending no lines changes nothing and leaves no undo step.
    // Throws Error LineInsertFailed when the document did not take them whole.
    int appendLines(const LineTexts& lines);
    // The document becomes exactly these lines, each followed by a line break, in one
    // change (contentsChange/contentsChanged fire once); formatting and undo history go.
    // Throws Error LineInsertFailed when the document did not take it whole.
    void replaceLines(const LineTexts& lines);
    // Drops the lines at removed (line numbers, ascending) and appends added after the
    // last line, as one edit the learner can undo in one step (a merge of another
    // writer's version). Changing nothing leaves no undo step.
    // Throws Error LineInsertFailed when the document did not take them whole.
    void removeAndAppendLines(const std::vector<qsizetype>& removed, const QStringList& added);
    // Adds text (no line breaks) to the end of line index, as one edit the learner can
    // undo in one step.
    void appendToLine(int index, const QString& text);

    // Forward search, in the document's own positions (QTextCursor positions). The
    // comparison is exact, letter case mattering, and a match may begin anywhere, not
    // only at a word. A match lies within one line: the find box holds no line breaks.
    // An empty text never matches.
    int find(QStringView text, int from) const;
    // Whether text occurs anywhere in the document.
    bool contains(QStringView text) const { return find(text, 0) >= 0; }
    // Replace all on cursor (a cursor in document()), in one edit (one undo step, one
    // change report). When the find text occurs anywhere: the cursor's selection,
    // whatever it holds, is replaced first; then, from the end of the last insertion (or
    // the top, when nothing was selected), each next match is selected and replaced,
    // until no match is left. A search never looks again at text just inserted, so it
    // always ends; occurrences before the starting selection stay. The cursor is left
    // where the last step left it: right after the last insertion, with nothing selected.
    ReplaceAllResult replaceAll(QTextCursor& cursor, QStringView findText, const QString& replaceText);

private:
    std::unique_ptr<QTextDocument> m_document;
    // Declared after the document, so that it goes first.
    std::unique_ptr<LineMirror> m_mirror;
};
