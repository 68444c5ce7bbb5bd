#include "wordbook/linemirror.h"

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

// Text appended piece by piece (lines each followed by "\n"), cut into chunks of
// chunkLines lines as it comes; a short last chunk joins the one before, so that no
// chunk holds twice as many.
class ChunkCutter
{
public:
    explicit ChunkCutter(qsizetype reserve = 0) : m_reserve(reserve) { m_current.reserve(m_reserve); }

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

    LineMirror::Chunks finish()
    {
        if (!m_current.isEmpty()) {
            if (!m_made.texts.empty() && m_currentLines < chunkLines) {
                m_made.texts.back() += m_current;
                m_made.lines.back() += m_currentLines;
                m_made.blocks += m_currentLines;
                m_made.characters += m_current.size();
            } else {
                cut();
            }
        }
        return std::move(m_made);
    }

private:
    void cut()
    {
        m_made.blocks += m_currentLines;
        m_made.characters += m_current.size();
        m_made.lines.push_back(std::exchange(m_currentLines, 0));
        m_made.texts.push_back(std::exchange(m_current, QString()));
        m_current.reserve(m_reserve);
    }

    qsizetype m_reserve;
    QString m_current;
    int m_currentLines = 0;
    LineMirror::Chunks m_made;
};

} // namespace

LineMirror::LineMirror(QTextDocument* document) : m_document(document)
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
    ChunkCutter cutter;
    cutter.append(text);
    take(cutter.finish());
}

void LineMirror::take(Chunks chunks)
{
    m_chunks = std::move(chunks.texts);
    m_chunkLines = std::move(chunks.lines);
    m_blocks = chunks.blocks;
    m_characters = chunks.characters;
}

LineTexts LineMirror::lines(int count) const
{
    LineTexts lines;
    for (size_t chunk = 0; chunk < m_chunks.size() && lines.lineCount() < count; ++chunk)
        lines.append(m_chunks[chunk], std::min<qsizetype>(m_chunkLines[chunk], count - lines.lineCount()));
    return lines;
}

LineMirror::Expectation LineMirror::expectWholeText(QStringView text)
{
    Q_ASSERT(!m_expectedWhole && m_expectedBlocks.isNull());
    ChunkCutter cutter;
    cutter.append(text);
    cutter.append(u"\n");  // the empty last block
    m_expectedWhole = cutter.finish();
    return Expectation(this);
}

LineMirror::Expectation LineMirror::expectChangedBlocks(const QString& text)
{
    Q_ASSERT(!m_expectedWhole && m_expectedBlocks.isNull());
    m_expectedBlocks = text;
    return Expectation(this);
}

void LineMirror::expectNothing()
{
    m_expectedWhole.reset();
    m_expectedBlocks = QString();
}

bool LineMirror::checksEveryChange()
{
    static const bool checks = !qEnvironmentVariableIsEmpty("MIMI_CHECK_LINE_MIRROR")
        && qEnvironmentVariable("MIMI_CHECK_LINE_MIRROR") != QLatin1String("0");
    return checks;
}

bool LineMirror::matchesDocument() const
{
    if (m_blocks != m_document->blockCount() || m_characters != m_document->characterCount()
        || m_chunks.size() != m_chunkLines.size())
        return false;
    // The document's text, its blocks separated by U+2029, is compared with the chunks
    // character by character: "\n" stands for a separator, and for the end after the last
    // block.
    const QString text = m_document->toRawText();
    const char16_t* document = QStringView(text).utf16();
    const qsizetype size = text.size();
    qsizetype at = 0;
    for (size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
        const char16_t* mirrored = QStringView(m_chunks[chunk]).utf16();
        int lines = 0;
        for (qsizetype i = 0; i < m_chunks[chunk].size(); ++i, ++at) {
            if (mirrored[i] != u'\n') {
                if (at >= size || document[at] != mirrored[i])
                    return false;
                continue;
            }
            ++lines;
            if (at < size ? document[at] != QChar::ParagraphSeparator : at != size)
                return false;
        }
        if (lines != m_chunkLines[chunk])
            return false;
    }
    return at == size + 1;
}

void LineMirror::documentChanged(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    follow(position, charsAdded);
    if (checksEveryChange() && !matchesDocument())
        qFatal("The line mirror differs from the document after a change at %d (%d added)", position, charsAdded);
}

void LineMirror::follow(int position, int charsAdded)
{
    const int blocks = m_document->blockCount();
    const int characters = m_document->characterCount();
    // A change may be reported in steps (setPlainText reports the removal of the old
    // text first): the text stays expected until the step whose counts agree.
    if (m_expectedWhole && m_expectedWhole->characters == characters && m_expectedWhole->blocks == blocks) {
        take(*std::exchange(m_expectedWhole, std::nullopt));
        return;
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
            const qsizetype start = offsetAfterLines(chunk, 0, first - firstChunkStart);
            const qsizetype end = offsetAfterLines(chunk, start, last - first + 1);
            m_characters += text.size() - (end - start);
            chunk.replace(start, end - start, text);
            m_chunkLines[firstChunk] = chunkLinesAfter;
            m_blocks += lineCount - (last - first + 1);
            return;
        }
    }

    // The head of the first chunk, the new text and the tail of the last make new chunks.
    ChunkCutter cutter;
    if (!m_chunks.empty())
        cutter.append(QStringView(m_chunks[firstChunk]).first(offsetAfterLines(m_chunks[firstChunk], 0, first - firstChunkStart)));
    cutter.append(text);
    if (!m_chunks.empty()) {
        const QString& tail = m_chunks[lastChunk];
        cutter.append(QStringView(tail).sliced(offsetAfterLines(tail, 0, last - lastChunkStart + 1)));
    }
    Chunks made = cutter.finish();

    qsizetype removedCharacters = 0;
    int removedLines = 0;
    if (!m_chunks.empty()) {
        for (size_t i = firstChunk; i <= lastChunk; ++i) {
            removedCharacters += m_chunks[i].size();
            removedLines += m_chunkLines[i];
        }
    }
    const size_t end = m_chunks.empty() ? 0 : lastChunk + 1;
    m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(firstChunk), m_chunks.begin() + static_cast<std::ptrdiff_t>(end));
    m_chunkLines.erase(m_chunkLines.begin() + static_cast<std::ptrdiff_t>(firstChunk), m_chunkLines.begin() + static_cast<std::ptrdiff_t>(end));
    m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(firstChunk), std::make_move_iterator(made.texts.begin()),
                    std::make_move_iterator(made.texts.end()));
    m_chunkLines.insert(m_chunkLines.begin() + static_cast<std::ptrdiff_t>(firstChunk), made.lines.begin(), made.lines.end());
    m_blocks += made.blocks - removedLines;
    m_characters += made.characters - removedCharacters;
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

LineMirror::Expectation LineMirror::expectReplaced(const std::vector<std::pair<int, int>>& places,
                                                   const QString& replacement)
{
    Q_ASSERT(!m_expectedWhole && m_expectedBlocks.isNull());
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
    for (const auto& [at, length] : places) {
        copyUpTo(copied, at);
        cutter.append(replacement);
        copied = at + length;
    }
    copyUpTo(copied, m_characters);
    m_expectedWhole = cutter.finish();
    return Expectation(this);
}
