#pragma once

#include "formats/linepiece.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

// The word book's lines, read from and written to the editor's document, which
// holds the only copy of the word book. One line is one text block; nothing is cached.
class WordBook
{
public:
    explicit WordBook(QTextDocument* document);

    // Number of lines: the block count, less one when the last block is empty. O(1).
    int count() const;
    // Line index (0 <= index < count()), without its line break, whole however long.
    QString line(int index) const;
    // Every line, in order.
    QStringList lines() const;
    // The lines as they are now, taken at once (the document's mirror is shared, not
    // copied), to be read later (linesOf, or written as it is), also in another thread.
    struct Snapshot
    {
        std::vector<QString> chunks;  // every block's text followed by "\n" (LineMirror)
        int lineCount = 0;
    };
    Snapshot snapshot() const;
    static QStringList linesOf(const Snapshot& snapshot);
    // Every line followed by "\r\n"; empty for a word book without lines.
    QString wholeText() const;
    // Appends text (no line breaks) as the new last line and returns the document
    // position right after the inserted text (the end), where the caller puts the caret.
    // The append is not undoable: it clears the document's undo and redo stacks.
    // Throws Error("RichEdit での行の挿入エラー") when the document did not take it whole.
    int appendLine(const QString& text);
    // Appends lines (none holding a line break) after the last line, by the rule of
    // appendLine, as one edit the learner can undo in one step; returns how many.
    // Appending no lines changes nothing and leaves no undo step.
    // Throws Error("RichEdit での行の挿入エラー") when the document did not take them whole.
    int appendLines(const QStringList& lines);
    // The document becomes exactly these lines, each followed by a line break, in one
    // change (contentsChange/contentsChanged fire once); formatting and undo history go.
    // Throws Error("RichEdit での行の挿入エラー") when the document did not take it whole.
    void replaceLines(const QStringList& lines);
    // appendLines and replaceLines for lines held in one text.
    void appendText(LinePiece piece);
    void replaceWithText(LinePiece piece);

private:
    QTextDocument* m_document;
};

// An entry line split at its first "_".
struct EntrySplit
{
    bool isEntry = false;  // false when the line holds no "_" (U+005F)
    QString english;       // the text before the first "_"
    QString japanese;      // the text after it, further "_" included
};

EntrySplit splitEntry(QStringView line);
