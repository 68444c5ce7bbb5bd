#include "wordbook/wordbook.h"

#include "formats/error.h"
#include "wordbook/linemirror.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The document takes U+FDD0 and U+FDD1 as the start and end of a frame, that is as
// block separators: in a line they would cut it in two and vanish. A line that holds
// one (only a crafted file can bring it) keeps its place with a stand-in character.
void replaceFrameMarks(QString& text)
{
    // Looked for first: a text that holds none stays shared, not copied.
    const auto isFrameMark = [](QChar c) { return c == QChar(0xFDD0) || c == QChar(0xFDD1); };
    if (std::none_of(text.cbegin(), text.cend(), isFrameMark))
        return;
    for (QChar& c : text) {
        if (c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = QChar::ReplacementCharacter;
    }
}

} // namespace

WordBook::WordBook(QTextDocument* document)
    : m_document(document)
{
}

// A document always has at least one block; the last one is empty exactly when the
// text is empty or ends with a line break, and that empty piece is no line.
int WordBook::count() const
{
    const int blocks = m_document->blockCount();
    return m_document->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

QString WordBook::line(int index) const
{
    return m_document->findBlockByNumber(index).text();
}

QStringList WordBook::lines() const
{
    return linesOf(snapshot());
}

WordBook::Snapshot WordBook::snapshot() const
{
    // The mirror holds the blocks' texts in chunks: copying the list shares them.
    return {LineMirror::of(m_document).chunks(), count()};
}

QStringList WordBook::linesOf(const Snapshot& snapshot)
{
    QStringList result;
    result.reserve(snapshot.lineCount);
    for (const QString& chunk : snapshot.chunks)
        appendLinesOfText(result, chunk, snapshot.lineCount - result.size());
    return result;
}

QString WordBook::wholeText() const
{
    const QStringList all = lines();
    qsizetype size = 0;
    for (const QString& line : all)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : all) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

int WordBook::appendLine(const QString& text)
{
    const bool endsWithBreak = m_document->lastBlock().length() == 1;
    QString insertion = endsWithBreak ? text + QLatin1Char('\n') : QLatin1Char('\n') + text;
    replaceFrameMarks(insertion);

    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    cursor.insertText(insertion);
    // An append is not the learner's edit: like an insertion marked as not undoable,
    // it leaves nothing on the undo stack, so an undo can never take back part of the
    // word book the program itself wrote (the guided entry, the write-back at close).
    m_document->clearUndoRedoStacks();

    if (cursor.position() != start + insertion.size())
        throw Error(QStringLiteral("RichEdit での行の挿入エラー"));
    return cursor.position();
}

int WordBook::appendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return 0;
    appendText(pieceOf(lines));
    return int(lines.size());
}

void WordBook::appendText(LinePiece piece)
{
    if (piece.lineCount == 0)
        return;
    // As in appendLine: after a final line break the lines follow it and end with one;
    // else the last line is ended first and the lines end without one.
    const bool endsWithBreak = m_document->lastBlock().length() == 1;
    QString insertion = std::move(piece.text);
    if (!endsWithBreak) {
        insertion.chop(1);
        insertion.prepend(QLatin1Char('\n'));
    }
    replaceFrameMarks(insertion);

    // The mirror takes the blocks' new text as given rather than reading many lines
    // back from the document: the last line (when not ended) and the lines after it,
    // then the empty last block.
    LineMirror& mirror = LineMirror::of(m_document);
    mirror.expectChangedBlocks((endsWithBreak ? insertion : m_document->lastBlock().text() + insertion)
                               + QLatin1Char('\n'));
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    // Unlike the guided entry's append, an import is the learner's edit: one undo step.
    cursor.beginEditBlock();
    cursor.insertText(insertion);
    cursor.endEditBlock();
    mirror.expectNothing();

    if (cursor.position() != start + insertion.size())
        throw Error(QStringLiteral("RichEdit での行の挿入エラー"));
}

void WordBook::replaceLines(const QStringList& lines)
{
    replaceWithText(pieceOf(lines));
}

void WordBook::replaceWithText(LinePiece piece)
{
    QString text = std::move(piece.text);
    replaceFrameMarks(text);
    // The mirror takes the text as it is given (the empty last block's "\n" it adds
    // itself) rather than reading a large document again.
    LineMirror& mirror = LineMirror::of(m_document);
    mirror.expectWholeText(text);
    // One operation: the document reports one change, and setPlainText also drops any
    // character formatting the old text carried and the undo history.
    m_document->setPlainText(text);
    mirror.expectNothing();
    if (m_document->characterCount() != text.size() + 1)
        throw Error(QStringLiteral("RichEdit での行の挿入エラー"));
}

EntrySplit splitEntry(QStringView line)
{
    EntrySplit split;
    const qsizetype separator = line.indexOf(QLatin1Char('_'));
    if (separator < 0)
        return split;
    split.isEntry = true;
    split.english = line.left(separator).toString();
    split.japanese = line.mid(separator + 1).toString();
    return split;
}
