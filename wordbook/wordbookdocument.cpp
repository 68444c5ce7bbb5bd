#include "wordbook/wordbookdocument.h"

#include "formats/error.h"
#include "wordbook/linemirror.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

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

WordBookDocument::WordBookDocument(QObject* parent)
    : QObject(parent), m_document(std::make_unique<QTextDocument>())
{
    // A document reports its changes only once it has a layout: the default one until
    // an editor gives it its own.
    m_document->documentLayout();
    m_mirror = std::make_unique<LineMirror>(m_document.get());
}

WordBookDocument::~WordBookDocument() = default;

// A document always has at least one block; the last one is empty exactly when the
// text is empty or ends with a line break, and that empty piece is no line.
int WordBookDocument::count() const
{
    const int blocks = m_document->blockCount();
    return m_document->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

QString WordBookDocument::line(int index) const
{
    return m_document->findBlockByNumber(index).text();
}

QStringList WordBookDocument::lines() const
{
    return snapshot().toStringList();
}

LineTexts WordBookDocument::snapshot() const
{
    return m_mirror->lines(count());
}

QString WordBookDocument::wholeText() const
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

int WordBookDocument::appendLine(const QString& text)
{
    const bool endsWithBreak = m_document->lastBlock().length() == 1;
    QString insertion = endsWithBreak ? text + QLatin1Char('\n') : QLatin1Char('\n') + text;
    replaceFrameMarks(insertion);

    QTextCursor cursor(m_document.get());
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    cursor.insertText(insertion);
    // An append is not the learner's edit: like an insertion marked as not undoable,
    // it leaves nothing on the undo stack, so an undo can never take back part of the
    // word book the program itself wrote (the guided entry, the write-back at close).
    m_document->clearUndoRedoStacks();

    if (cursor.position() != start + insertion.size())
        throw Error(Error::Kind::LineInsertFailed);
    return cursor.position();
}

int WordBookDocument::appendLines(const LineTexts& lines)
{
    if (lines.isEmpty())
        return 0;
    // As in appendLine: after a final line break the lines follow it and end with one;
    // else the last line is ended first and the lines end without one.
    const bool endsWithBreak = m_document->lastBlock().length() == 1;
    QString insertion = lines.joined();
    if (!endsWithBreak) {
        insertion.chop(1);
        insertion.prepend(QLatin1Char('\n'));
    }
    replaceFrameMarks(insertion);

    // The mirror takes the blocks' new text as given rather than reading many lines
    // back from the document: the last line (when not ended) and the lines after it,
    // then the empty last block.
    const auto expected = m_mirror->expectChangedBlocks(
        (endsWithBreak ? insertion : m_document->lastBlock().text() + insertion) + QLatin1Char('\n'));
    QTextCursor cursor(m_document.get());
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    // Unlike the guided entry's append, an import is the learner's edit: one undo step.
    cursor.beginEditBlock();
    cursor.insertText(insertion);
    cursor.endEditBlock();

    if (cursor.position() != start + insertion.size())
        throw Error(Error::Kind::LineInsertFailed);
    return int(lines.lineCount());
}

void WordBookDocument::removeAndAppendLines(const std::vector<qsizetype>& removed, const QStringList& added)
{
    if (removed.empty() && added.isEmpty())
        return;
    QTextDocument* document = m_document.get();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last line up, so that the numbers of the lines still to go stay.
    for (auto line = removed.crbegin(); line != removed.crend(); ++line) {
        const QTextBlock block = document->findBlockByNumber(int(*line));
        const QTextBlock next = block.next();
        if (next.isValid()) {
            cursor.setPosition(block.position());
            cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        } else {
            // The last line without a line break: the break before it goes with it.
            cursor.setPosition(block.position() > 0 ? block.position() - 1 : 0);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    }
    qsizetype expectedEnd = -1;
    if (!added.isEmpty()) {
        // As appendLines: after a final line break the lines follow it and end with one;
        // else the last line is ended first.
        const bool endsWithBreak = document->lastBlock().length() == 1;
        QString insertion = added.join(QLatin1Char('\n'));
        insertion = endsWithBreak ? insertion + QLatin1Char('\n') : QLatin1Char('\n') + insertion;
        replaceFrameMarks(insertion);
        cursor.movePosition(QTextCursor::End);
        expectedEnd = cursor.position() + insertion.size();
        cursor.insertText(insertion);
    }
    cursor.endEditBlock();
    if (expectedEnd >= 0 && cursor.position() != expectedEnd)
        throw Error(Error::Kind::LineInsertFailed);
}

void WordBookDocument::appendToLine(int index, const QString& text)
{
    const QTextBlock block = m_document->findBlockByNumber(index);
    if (!block.isValid() || index >= count())
        throw Error(Error::Kind::LineInsertFailed);
    QString insertion = text;
    replaceFrameMarks(insertion);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    const int start = cursor.position();
    cursor.beginEditBlock();
    cursor.insertText(insertion);
    cursor.endEditBlock();
    if (cursor.position() != start + insertion.size())
        throw Error(Error::Kind::LineInsertFailed);
}

void WordBookDocument::replaceLines(const LineTexts& lines)
{
    QString text = lines.joined();
    replaceFrameMarks(text);
    // The mirror takes the text as it is given (the empty last block's "\n" it adds
    // itself) rather than reading a large document again.
    {
        const auto expected = m_mirror->expectWholeText(text);
        // One operation: the document reports one change, and setPlainText also drops
        // any character formatting the old text carried and the undo history.
        m_document->setPlainText(text);
    }
    if (m_document->characterCount() != text.size() + 1)
        throw Error(Error::Kind::LineInsertFailed);
}
