#include "store/linemirror.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Blocks per chunk: an edit copies about this many lines; a chunk that grows to twice
// as many is cut again.
constexpr int chunkLines = 1024;
// A change over more blocks than this is read from the document in one piece.
constexpr int blocksReadOneByOne = 64;

// The offset in text (lines each followed by "\n") where the line that lies count lines
// after the one starting at from starts. Lines are short: a plain loop beats a search
// call per line.
qsizetype offsetAfterLines(QStringView text, qsizetype from, int count)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
    while (count > 0 && i < size) {
        if (data[i++] == u'\n')
            --count;
    }
    return i;
}

qsizetype offsetOfLine(QStringView text, int index)
{
    return offsetAfterLines(text, 0, index);
}

// Cuts text (lines each followed by "\n") into chunks of chunkLines lines.
void appendChunks(std::vector<QString>& chunks, std::vector<int>& lines, const QString& text, int lineCount)
{
    if (lineCount <= 2 * chunkLines) {
        if (lineCount > 0) {
            chunks.push_back(text);
            lines.push_back(lineCount);
        }
        return;
    }
    qsizetype start = 0;
    int left = lineCount;
    while (left > 0) {
        const int take = left < 2 * chunkLines ? left : chunkLines;
        const qsizetype end = offsetAfterLines(text, start, take);
        chunks.push_back(text.sliced(start, end - start));
        lines.push_back(take);
        start = end;
        left -= take;
    }
}

} // namespace

LineMirror& LineMirror::of(QTextDocument* document)
{
    if (auto* mirror = document->findChild<LineMirror*>(QString(), Qt::FindDirectChildrenOnly))
        return *mirror;
    return *new LineMirror(document);
}

LineMirror::LineMirror(QTextDocument* document) : QObject(document), m_document(document)
{
    // A document reports its changes only once it has a layout: one without (made
    // outside an editor) gets the default one.
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &LineMirror::documentChanged);
    rebuild();
}

void LineMirror::rebuild()
{
    QString text = m_document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text += QLatin1Char('\n');
    takeWholeText(text);
}

void LineMirror::takeWholeText(const QString& wholeText)
{
    m_chunks.clear();
    m_chunkLines.clear();
    const int lineCount = int(wholeText.count(QLatin1Char('\n')));
    appendChunks(m_chunks, m_chunkLines, wholeText, lineCount);
    m_blocks = lineCount;
    m_characters = wholeText.size();
}

void LineMirror::appendEmptyLine()
{
    if (m_chunks.empty()) {
        m_chunks.push_back(QStringLiteral("\n"));
        m_chunkLines.push_back(1);
    } else {
        m_chunks.back() += QLatin1Char('\n');
        ++m_chunkLines.back();
    }
    ++m_blocks;
    ++m_characters;
}

void LineMirror::documentChanged(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    const int blocks = m_document->blockCount();
    const int characters = m_document->characterCount();
    if (m_expectedChunks) {
        // Taken at the step whose counts agree, as an expected whole text.
        if (m_expectedChunks->characters == characters && m_expectedChunks->blocks == blocks) {
            ExpectedChunks expected = *std::exchange(m_expectedChunks, std::nullopt);
            m_chunks = std::move(expected.chunks);
            m_chunkLines = std::move(expected.lines);
            m_blocks = expected.blocks;
            m_characters = expected.characters;
            return;
        }
    }
    if (!m_expected.isNull()) {
        // A change may be reported in steps (setPlainText reports the removal of the
        // old text first): the text stays expected until the step whose counts agree.
        const int lineEnds = int(m_expected.count(QLatin1Char('\n')));
        const bool whole = m_expected.size() == characters && lineEnds == blocks;
        // The empty last block's "\n" left out.
        const bool lastLineEndLeftOut = m_expected.size() + 1 == characters && lineEnds + 1 == blocks;
        if (whole || lastLineEndLeftOut) {
            takeWholeText(std::exchange(m_expected, QString()));
            if (lastLineEndLeftOut)
                appendEmptyLine();
            return;
        }
    }
    // The blocks from the one where the change begins to the one where the text it
    // added ends take the place of the old blocks from the same first one: as many
    // fewer as the document has more blocks now. The blocks around them are as they were.
    const QTextBlock first = m_document->findBlock(position);
    const QTextBlock last = m_document->findBlock(std::min(position + charsAdded, characters - 1));
    if (!first.isValid() || !last.isValid()) {
        rebuild();
        return;
    }
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();
    const int oldLast = lastNumber - (blocks - m_blocks);
    if (oldLast < firstNumber || oldLast >= m_blocks) {
        rebuild();
        return;
    }
    QString text;
    const int lineCount = lastNumber - firstNumber + 1;
    QString expected = std::exchange(m_expectedBlocks, QString());
    if (!expected.isNull() && expected.size() == last.position() + last.length() - first.position()
        && expected.count(QLatin1Char('\n')) == lineCount) {
        text = std::move(expected);
    } else if (lineCount > blocksReadOneByOne) {
        QTextCursor range(m_document);
        range.setPosition(first.position());
        range.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        text = range.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text += QLatin1Char('\n');
    } else {
        for (QTextBlock block = first;; block = block.next()) {
            text += block.text();
            text += QLatin1Char('\n');
            if (block == last)
                break;
        }
    }
    replaceBlocks(firstNumber, oldLast, text, lineCount);
    // The counts tell a change the document did not report as expected.
    if (m_blocks != blocks || m_characters != characters)
        rebuild();
}

void LineMirror::replaceBlocks(int first, int last, const QString& text, int lineCount)
{
    // The chunks that hold the first and the last of the replaced blocks.
    size_t firstChunk = 0;
    int firstChunkStart = 0;
    while (firstChunk + 1 < m_chunks.size() && firstChunkStart + m_chunkLines[firstChunk] <= first)
        firstChunkStart += m_chunkLines[firstChunk++];
    size_t lastChunk = firstChunk;
    int lastChunkStart = firstChunkStart;
    while (lastChunk + 1 < m_chunks.size() && lastChunkStart + m_chunkLines[lastChunk] <= last)
        lastChunkStart += m_chunkLines[lastChunk++];

    // An edit within one chunk that leaves it at a size it may keep (typing, a line
    // appended) changes that chunk in place.
    if (!m_chunks.empty() && firstChunk == lastChunk) {
        const int chunkLinesAfter = m_chunkLines[firstChunk] + lineCount - (last - first + 1);
        if (chunkLinesAfter > 0 && chunkLinesAfter <= 2 * chunkLines) {
            QString& chunk = m_chunks[firstChunk];
            const qsizetype start = offsetOfLine(chunk, first - firstChunkStart);
            const qsizetype end = offsetAfterLines(chunk, start, last - first + 1);
            m_characters += text.size() - (end - start);
            chunk.replace(start, end - start, text);
            m_chunkLines[firstChunk] = chunkLinesAfter;
            m_blocks += lineCount - (last - first + 1);
            return;
        }
    }

    QString merged;
    int mergedLines = lineCount;
    if (m_chunks.empty()) {
        merged = text;
    } else {
        const QString& head = m_chunks[firstChunk];
        const QString& tail = m_chunks[lastChunk];
        const qsizetype headEnd = offsetOfLine(head, first - firstChunkStart);
        const int tailSkip = last - lastChunkStart + 1;
        const qsizetype tailStart = offsetAfterLines(tail, 0, tailSkip);
        merged.reserve(headEnd + text.size() + tail.size() - tailStart);
        merged += QStringView(head).first(headEnd);
        merged += text;
        merged += QStringView(tail).sliced(tailStart);
        mergedLines += (first - firstChunkStart) + (m_chunkLines[lastChunk] - tailSkip);
    }

    qsizetype removedCharacters = 0;
    int removedLines = 0;
    if (!m_chunks.empty()) {
        for (size_t i = firstChunk; i <= lastChunk; ++i) {
            removedCharacters += m_chunks[i].size();
            removedLines += m_chunkLines[i];
        }
    }
    std::vector<QString> chunks;
    std::vector<int> lines;
    appendChunks(chunks, lines, merged, mergedLines);
    const size_t end = m_chunks.empty() ? 0 : lastChunk + 1;
    m_chunks.erase(m_chunks.begin() + firstChunk, m_chunks.begin() + end);
    m_chunkLines.erase(m_chunkLines.begin() + firstChunk, m_chunkLines.begin() + end);
    m_chunks.insert(m_chunks.begin() + firstChunk, std::make_move_iterator(chunks.begin()),
                    std::make_move_iterator(chunks.end()));
    m_chunkLines.insert(m_chunkLines.begin() + firstChunk, lines.begin(), lines.end());
    m_blocks += mergedLines - removedLines;
    m_characters += merged.size() - removedCharacters;
}

template<typename Found>
void LineMirror::forEachOccurrence(QStringView text, int position, Found found) const
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QChar::ParagraphSeparator))
        return;
    // A chunk's text is as long as the document positions of its blocks.
    qsizetype chunkStart = 0;
    size_t chunk = 0;
    while (chunk < m_chunks.size() && chunkStart + m_chunks[chunk].size() <= position)
        chunkStart += m_chunks[chunk++].size();
    qsizetype from = qMax(0, position - int(chunkStart));
    for (; chunk < m_chunks.size(); chunkStart += m_chunks[chunk++].size(), from = 0) {
        const QString& chunkText = m_chunks[chunk];
        for (;;) {
            const qsizetype at = chunkText.indexOf(text, from, Qt::CaseSensitive);
            if (at < 0)
                break;
            if (!found(int(chunkStart + at)))
                return;
            from = at + text.size();
        }
    }
}

int LineMirror::find(QStringView text, int position) const
{
    int result = -1;
    forEachOccurrence(text, position, [&result](int at) {
        result = at;
        return false;
    });
    return result;
}

std::vector<int> LineMirror::findAll(QStringView text, int position) const
{
    std::vector<int> result;
    forEachOccurrence(text, position, [&result](int at) {
        result.push_back(at);
        return true;
    });
    return result;
}

namespace {
// Text appended piece by piece, cut into chunks of chunkLines lines as it comes.
class ChunkCutter
{
public:
    explicit ChunkCutter(qsizetype chunkSize) : m_chunkSize(chunkSize) { m_current.reserve(m_chunkSize); }

    void append(QStringView text)
    {
        const char16_t* data = text.utf16();
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (data[i] != u'\n' || ++m_currentLines < chunkLines)
                continue;
            m_current += text.sliced(start, i + 1 - start);
            start = i + 1;
            cut();
        }
        m_current += text.sliced(start);
    }

    // The chunks (a short last one joins the one before) and their line counts.
    std::pair<std::vector<QString>, std::vector<int>> finish()
    {
        if (!m_current.isEmpty()) {
            if (!m_chunks.empty() && m_currentLines < chunkLines) {
                m_chunks.back() += m_current;
                m_lines.back() += m_currentLines;
            } else {
                cut();
            }
        }
        return {std::move(m_chunks), std::move(m_lines)};
    }

private:
    void cut()
    {
        m_chunks.push_back(std::exchange(m_current, QString()));
        m_lines.push_back(std::exchange(m_currentLines, 0));
        m_current.reserve(m_chunkSize);
    }

    qsizetype m_chunkSize;
    QString m_current;
    int m_currentLines = 0;
    std::vector<QString> m_chunks;
    std::vector<int> m_lines;
};
} // namespace

void LineMirror::expectReplaced(const std::vector<std::pair<int, int>>& places, const QString& replacement)
{
    m_expected = QString();
    const qsizetype averageChunk = m_chunks.empty() ? 0 : m_characters / qsizetype(m_chunks.size());
    ChunkCutter cutter(averageChunk + averageChunk / 4);
    // Copies the mirrored text from copied up to end, chunk by chunk.
    size_t chunk = 0;
    qsizetype chunkStart = 0;
    const auto copyUpTo = [&](qsizetype copied, qsizetype end) {
        while (copied < end) {
            while (chunkStart + m_chunks[chunk].size() <= copied)
                chunkStart += m_chunks[chunk++].size();
            const qsizetype take = std::min(end, chunkStart + m_chunks[chunk].size()) - copied;
            cutter.append(QStringView(m_chunks[chunk]).sliced(copied - chunkStart, take));
            copied += take;
        }
    };
    qsizetype copied = 0;
    qsizetype characters = m_characters;
    for (const auto& [at, length] : places) {
        copyUpTo(copied, at);
        cutter.append(replacement);
        copied = at + length;
        characters += replacement.size() - length;
    }
    copyUpTo(copied, m_characters);
    auto [chunks, lines] = cutter.finish();
    int blocks = 0;
    for (const int count : lines)
        blocks += count;
    m_expectedChunks = ExpectedChunks{std::move(chunks), std::move(lines), blocks, characters};
}
