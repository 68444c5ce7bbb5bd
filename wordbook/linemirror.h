#pragma once

#include "formats/linetexts.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

class QTextDocument;

// A copy of the text of a document's blocks, kept in step with every change the
// document reports, so that reading the whole word book (search, the pair table, the
// autosave copy, the sort at close) never walks the document block by block. The
// blocks' texts lie in chunks of about a thousand, each block's text followed by
// "\n" (no block's text holds one), so that an edit copies one chunk and a copy of the
// whole is a copy of the chunk list, its texts shared. The document reports a change
// at the end of its edit block: within one, the mirror still holds the text before it.
//
// An edit that knows what it leaves may tell the mirror beforehand (expect...), so that
// the mirror takes that text instead of reading the blocks again; the mirror takes it
// only when the document's counts agree. What the expect... calls return ends the
// expectation when it goes out of scope, however the edit ends.
//
// Where the environment variable MIMI_CHECK_LINE_MIRROR is set (the tests set it), the
// mirror compares itself with the document's blocks after every change it follows,
// and ends the program at the first difference.
class LineMirror : public QObject
{
    Q_OBJECT
public:
    // Mirrors document from now on (made from its text); document must outlive it.
    explicit LineMirror(QTextDocument* document);

    // The first count blocks' texts as lines, taken at once: the chunks are shared, not
    // copied. The last chunk's text goes on after them with the blocks not asked for.
    LineTexts lines(int count) const;
    // The number of blocks mirrored (the document's block count).
    int blockCount() const { return m_blocks; }

    // Where text (which holds no line break) first occurs at or after position, in the
    // document's positions (each block's text is followed by one position, as "\n" here),
    // or -1.
    int find(QStringView text, int position) const;
    // Every occurrence from position on, each searched for after the end of the one
    // before (so none overlap), in the document's positions.
    std::vector<int> findAll(QStringView text, int position) const;

    // An expected change: until this goes out of scope, the next change the document
    // reports is taken to be the one expected.
    class [[nodiscard]] Expectation
    {
    public:
        ~Expectation() { m_mirror->expectNothing(); }
        Expectation(const Expectation&) = delete;
        Expectation& operator=(const Expectation&) = delete;

    private:
        friend class LineMirror;
        explicit Expectation(LineMirror* mirror) : m_mirror(mirror) {}
        LineMirror* m_mirror;
    };

    // The next change is expected to be setPlainText(text) (text: lines each followed by
    // "\n"; the document adds an empty last block): when the document's counts agree,
    // the mirror takes text instead of reading every block again.
    Expectation expectWholeText(QStringView text);
    // The next change is expected to leave exactly text (each block's text followed by
    // "\n") in the blocks it touches, from the one where it begins to the one where
    // what it added ends; when the counts agree, the mirror takes text instead of
    // reading those blocks.
    Expectation expectChangedBlocks(const QString& text);
    // The next change is expected to replace each of the places (at, length), in the
    // document's positions, in ascending order and not overlapping, by replacement; when
    // the document's counts agree, the mirror takes the text so made (built now, chunk by
    // chunk, with no copy of the whole) instead of reading the changed blocks again.
    Expectation expectReplaced(const std::vector<std::pair<int, int>>& places, const QString& replacement);

    // Whether the mirror holds exactly the document's blocks' texts; reads every block.
    bool matchesDocument() const;
    // Whether every change is followed by matchesDocument (MIMI_CHECK_LINE_MIRROR).
    static bool checksEveryChange();

    // Blocks' texts cut into chunks, with their line counts and sizes in all.
    struct Chunks
    {
        std::vector<QString> texts;
        std::vector<int> lines;
        int blocks = 0;
        qsizetype characters = 0;
    };

private:
    void documentChanged(int position, int charsRemoved, int charsAdded);
    // Follows a change the document reported.
    void follow(int position, int charsAdded);
    // Expects no change any more: the change expected has come (or never will).
    void expectNothing();
    // Reads the whole document again.
    void rebuild();
    // Holds chunks in place of the text it held.
    void take(Chunks chunks);
    // The mirrored blocks first to last (inclusive) become the lines of text (each
    // followed by "\n"), lineCount of them.
    void replaceBlocks(int first, int last, const QString& text, int lineCount);

    // Calls found(position) for each occurrence of text from position on, each searched
    // for after the end of the last, until found gives false.
    template<typename Found>
    void forEachOccurrence(QStringView text, int position, Found found) const;

    QTextDocument* m_document;
    std::vector<QString> m_chunks;
    std::vector<int> m_chunkLines;
    int m_blocks = 0;
    qsizetype m_characters = 0;
    // What the next change is expected to leave: the whole text, or the blocks it touches.
    std::optional<Chunks> m_expectedWhole;
    QString m_expectedBlocks;
};
