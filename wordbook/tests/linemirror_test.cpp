// The mirror of a document's lines stays equal to the document's blocks through
// every kind of edit, in small and large documents (edits within one chunk of the
// mirror, across chunks, and over many blocks at once).
#include "wordbook/linemirror.h"
#include "wordbook/wordbookdocument.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Walks the document itself, so the result owes nothing to the mirror it is compared with. It
// holds at least one text, since a document without text still has one empty block.
QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

QStringList mirroredTexts(const WordBookDocument& book)
{
    return book.mirror().lines(book.mirror().blockCount()).toStringList();
}

// Each line is ended, so setPlainText makes count + 1 blocks, the last empty: 3 gives line0_行0 to
// line2_行2 and an empty block. A count of 0 gives one empty block.
QString numberedLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line%1_行%1\n").arg(i);
    return text;
}

// Selects from block first, column firstColumn, to block last, column lastColumn.
QTextCursor selection(QTextDocument& document, int first, int firstColumn, int last, int lastColumn)
{
    QTextCursor cursor(&document);
    // Columns are added to the block's start without a check against its length. Equal ends leave
    // a bare cursor with nothing selected, which is how the cases insert at a point.
    cursor.setPosition(document.findBlockByNumber(first).position() + firstColumn);
    cursor.setPosition(document.findBlockByNumber(last).position() + lastColumn, QTextCursor::KeepAnchor);
    return cursor;
}

TEST(LineMirror, FollowsEveryEditOfTheDocument)
{
    struct Case
    {
        const char* name;
        int lines;  // of the document before the edit
        std::function<void(QTextDocument&, WordBookDocument&)> edit;
    };
    // Rows at blocks 1023, 2047 and 2048 work where one chunk ends and the next begins; the row
    // from 1000 to 3100 takes out whole chunks between its ends.
    const Case cases[] = {
        {"a letter typed", 5000, [](QTextDocument& d, WordBookDocument&) { selection(d, 2500, 3, 2500, 3).insertText(QStringLiteral("a")); }},
        {"a line break typed", 5000, [](QTextDocument& d, WordBookDocument&) { selection(d, 1023, 2, 1023, 2).insertText(QStringLiteral("\n")); }},
        {"a line joined to the next", 5000, [](QTextDocument& d, WordBookDocument&) {
             QTextCursor c = selection(d, 1023, 0, 1023, 0);
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         }},
        {"a selection across chunks deleted", 5000, [](QTextDocument& d, WordBookDocument&) { selection(d, 1000, 4, 3100, 2).removeSelectedText(); }},
        {"lines pasted in the middle", 5000, [](QTextDocument& d, WordBookDocument&) {
             // The two blocks become 301, the first beginning with l and the last reading
             // taile2048_行2048.
             selection(d, 2047, 1, 2048, 3).insertText(numberedLines(300) + QStringLiteral("tail"));
         }},
        {"the first line edited", 3000, [](QTextDocument& d, WordBookDocument&) { selection(d, 0, 0, 0, 2).insertText(QStringLiteral("新")); }},
        {"the last line typed into", 3000, [](QTextDocument& d, WordBookDocument&) {
             QTextCursor c(&d);
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("end"));
         }},
        {"everything deleted", 3000, [](QTextDocument& d, WordBookDocument&) {
             QTextCursor c(&d);
             c.select(QTextCursor::Document);
             c.removeSelectedText();
         }},
        {"text typed into an empty document", 0, [](QTextDocument& d, WordBookDocument&) { QTextCursor(&d).insertText(QStringLiteral("a\nb")); }},
        {"several edits in one undo step", 5000, [](QTextDocument& d, WordBookDocument&) {
             QTextCursor c(&d);
             // Inside an edit block the document reports once, at the end, so both edits reach the
             // mirror as one change. Blocks 4000 and 4001 are counted after the first edit has
             // added a block.
             c.beginEditBlock();
             selection(d, 10, 0, 10, 1).insertText(QStringLiteral("x\ny"));
             selection(d, 4000, 0, 4001, 0).removeSelectedText();
             c.endEditBlock();
         }},
        {"an edit undone", 5000, [](QTextDocument& d, WordBookDocument&) {
             selection(d, 3000, 0, 3500, 0).removeSelectedText();
             d.undo();
         }},
        {"an undone edit redone", 5000, [](QTextDocument& d, WordBookDocument&) {
             selection(d, 3000, 0, 3500, 0).insertText(QStringLiteral("q\n"));
             d.undo();
             d.redo();
         }},
        {"a replace all", 5000, [](QTextDocument& d, WordBookDocument& book) {
             QTextCursor c(&d);
             // Each of the 5000 lines holds one underscore, so the replacement splits every line
             // and the 5001 blocks become 10001.
             book.replaceAll(c, u"_", QStringLiteral("\n_"));
         }},
        {"a replace all that removes part of each match, then its undo", 5000, [](QTextDocument& d, WordBookDocument& book) {
             QTextCursor c(&d);
             // line1 is found in 1111 of the lines (1, 10 to 19, 100 to 199 and 1000 to 1999), so
             // edited and untouched lines mix. The undo restores the text that the second
             // replacement works on.
             book.replaceAll(c, u"line1", QStringLiteral("le"));
             d.undo();
             book.replaceAll(c, u"_行", QStringLiteral("_"));
         }},
        {"the whole text set", 5000, [](QTextDocument& d, WordBookDocument&) { d.setPlainText(QStringLiteral("one\ntwo\n")); }},
        {"lines appended and replaced by the word book", 5000, [](QTextDocument&, WordBookDocument& book) {
             book.appendLine(QStringLiteral("apple_りんご"));
             book.replaceLines({QStringLiteral("b"), QString(), QStringLiteral("a\rc")});
         }},
        // Lines appended after a last line that is ended and one that is not, many and
        // few, one holding a carriage return that the document takes as a line break.
        {"many lines appended by the word book", 5000, [](QTextDocument& d, WordBookDocument& book) {
             QStringList many;
             for (int i = 0; i < 3000; ++i)
                 many << QStringLiteral("new%1_新").arg(i);
             book.appendLines(many);
             QTextCursor end(&d);
             end.movePosition(QTextCursor::End);
             end.insertText(QStringLiteral("unended"));
             book.appendLines(many);
             book.appendLines({QStringLiteral("x\ry"), QStringLiteral("z")});
             book.appendLines({QStringLiteral("last")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordBookDocument book;
        QTextDocument& document = *book.document();
        document.setPlainText(numberedLines(c.lines));
        // Shows that the mirror followed setPlainText, so that a difference further down comes
        // from the case's own edit.
        ASSERT_EQ(mirroredTexts(book), blockTexts(document));
        c.edit(document, book);
        EXPECT_EQ(mirroredTexts(book), blockTexts(document));
        EXPECT_EQ(book.mirror().blockCount(), document.blockCount());
        // The snapshot cut into lines is the word book's lines.
        QStringList lines = blockTexts(document);
        // An empty last block only marks that the line before it is ended: the blocks "a" and ""
        // are the single line a, while an unended last line stays.
        if (lines.last().isEmpty())
            lines.removeLast();
        EXPECT_EQ(book.lines(), lines);
    }
}

TEST(LineMirror, FindsInDocumentPositionsFromAPoint)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(numberedLines(5000));
    const LineMirror& mirror = book.mirror();
    const auto at = [&document](int block, int column) { return document.findBlockByNumber(block).position() + column; };
    struct Case
    {
        QString text;
        int from;
        int expected;
    };
    // In line2048_行2048 the match starts at column 9, after eight letters and digits and the
    // underscore; the search for 行2047 from column 10 begins one past its start. The last row
    // begins past the document's end and finds nothing.
    const Case cases[] = {
        {QStringLiteral("line4999_"), 0, at(4999, 0)},      // the last chunk
        {QStringLiteral("行2048"), at(2048, 0), at(2048, 9)},  // a chunk's first line
        {QStringLiteral("行2047"), at(2047, 10), -1},         // after the match in its line
        {QStringLiteral("ne1_"), 0, at(1, 2)},
        {QStringLiteral("1_行1\nline"), 0, -1},              // never across a line end
        {QStringLiteral("line"), document.characterCount(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(mirror.find(c.text, c.from), c.expected);
    }
    // Occurrences one after another never overlap.
    WordBookDocument runs;
    runs.document()->setPlainText(QStringLiteral("aaaaa\naa"));
    // From 1 the matches are 1 and 3; position 5 is the line break, so the next is 6. Starting at
    // 0 they would be 0, 2 and 6.
    EXPECT_EQ(runs.mirror().findAll(u"aa", 1), (std::vector<int>{1, 3, 6}));
}

// An expectation ends with its scope: a change expected and never made leaves nothing
// behind that a later edit could take for its text.
TEST(LineMirror, AnExpectationEndsWithItsScope)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(numberedLines(10));
    LineMirror mirror(&document);
    {
        // Needs a name: a temporary would end the expectation at the semicolon instead of the
        // closing brace.
        const auto expected = mirror.expectWholeText(u"x\n");
    }
    {
        const auto expected = mirror.expectChangedBlocks(QStringLiteral("y\n"));
    }
    // A typed letter whose counts agree with both texts.
    selection(document, 0, 0, 0, 0).insertText(QStringLiteral("z"));
    EXPECT_EQ(mirroredTexts(book), blockTexts(document));
    EXPECT_TRUE(mirror.matchesDocument());
    EXPECT_TRUE(book.mirror().matchesDocument());
}

// The check that follows every change in the tests tells a mirror that missed one:
// a letter or a line break added, a letter removed, one letter for another (the counts
// agree, the text does not).
TEST(LineMirror, TheCheckTellsAChangeTheMirrorMissed)
{
    struct Case
    {
        QString text;
        int removed;
    };
    for (const Case& c : {Case{QStringLiteral("x"), 0}, Case{QStringLiteral("\n"), 0}, Case{QString(), 1},
                          Case{QStringLiteral("L"), 1}}) {
        SCOPED_TRACE(c.text.toStdString());
        QTextDocument document;
        document.setPlainText(numberedLines(2000));
        LineMirror mirror(&document);
        EXPECT_TRUE(mirror.matchesDocument());
        // Stops the document's signals, so that the edit below does not reach the mirror, which
        // was built before it.
        const QSignalBlocker unseen(&document);
        selection(document, 1500, 0, 1500, c.removed).insertText(c.text);
        EXPECT_FALSE(mirror.matchesDocument());
    }
}

// Thousands of edits of every kind, drawn at random (from a fixed seed, so that a
// failure comes back): after each, the mirror is the document's lines.
TEST(LineMirror, StaysTheDocumentsLinesThroughThousandsOfMixedEdits)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    // The text ends in a line break; skipping empty parts keeps the piece after it from becoming a
    // line of its own.
    book.replaceLines(QString(numberedLines(2500)).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    // The engine's numbers are fixed by the C++ standard, but how the distribution maps them is
    // left to each library, so a failing step is sure to come back only with the same library.
    std::mt19937 random(20241218);
    // Gives 0 to count - 1, and 0 for a count of 0 or less, for which the distribution would have
    // no valid range.
    const auto below = [&random](int count) { return int(std::uniform_int_distribution<int>(0, std::max(count, 1) - 1)(random)); };
    // characterCount includes the end of the last block, so even an empty document (1) gives a
    // valid position, 0.
    const auto position = [&] { return below(document.characterCount()); };
    // The first three are one character each and hold no line break: the edit that types a letter
    // draws from these alone, so their order counts.
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("_"), QStringLiteral("語"), QStringLiteral("\n"),
                                QStringLiteral("line1"), QStringLiteral("x\ny\n"), QStringLiteral("行")};
    const auto someText = [&](int parts) {
        QString text;
        for (int i = 0; i < parts; ++i)
            text += pieces[below(int(pieces.size()))];
        return text;
    };
    const auto cursorAt = [&](int from, int length) {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        // The end is held to the last valid position; QTextCursor refuses one beyond it and would
        // leave nothing selected.
        cursor.setPosition(std::min(from + length, document.characterCount() - 1), QTextCursor::KeepAnchor);
        return cursor;
    };
    // Rows are drawn with equal odds and take further numbers from the same generator. Adding,
    // removing or moving a row therefore changes the whole run, and an old step number no longer
    // names the same edit.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"a letter typed", [&] { cursorAt(position(), 0).insertText(pieces[below(3)]); }},
        {"a line break typed", [&] { cursorAt(position(), 0).insertText(QStringLiteral("\n")); }},
        {"a letter deleted", [&] { cursorAt(position(), 0).deleteChar(); }},
        {"text pasted over a selection", [&] { cursorAt(position(), below(200)).insertText(someText(below(400))); }},
        {"a selection across chunks deleted", [&] { cursorAt(position(), below(60'000)).removeSelectedText(); }},
        {"an edit undone", [&] { document.undo(); }},
        {"an edit redone", [&] { document.redo(); }},
        {"a replace all", [&] {
             // The piece searched for loses its line breaks first: "x\ny\n" becomes "xy", and the
             // lone break becomes an empty text, so replaceAll is called with that as well.
             QTextCursor cursor = cursorAt(position(), below(3));
             book.replaceAll(cursor, QString(pieces[below(int(pieces.size()))]).remove(QLatin1Char('\n')), someText(below(3)));
         }},
        {"a line appended", [&] { book.appendLine(someText(below(4)).remove(QLatin1Char('\n'))); }},
        {"lines appended", [&] {
             QStringList lines;
             for (int i = below(600); i > 0; --i)
                 lines.append(QStringLiteral("new%1_新").arg(i));
             book.appendLines(lines);
         }},
        {"lines loaded", [&] {
             book.replaceLines(QString(numberedLines(below(3000))).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
         }},
        {"lines loaded in one text, without undo", [&] {
             // Turning undo off also clears the undo history, so an undo drawn next finds nothing
             // to take back.
             document.setUndoRedoEnabled(false);
             LineTexts piece;
             piece.append(numberedLines(300), 300);
             book.appendLines(piece);
             document.setUndoRedoEnabled(true);
         }},
    };
    for (int step = 0; step < 2000; ++step) {
        const auto& [name, edit] = edits[size_t(below(int(edits.size())))];
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
        edit();
        // Stops at the first step that differs, since later ones would build on a mirror already
        // wrong.
        ASSERT_TRUE(book.mirror().matchesDocument());
    }
    EXPECT_EQ(mirroredTexts(book), blockTexts(document));
}

} // namespace
