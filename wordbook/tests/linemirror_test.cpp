// The mirror of a document's lines stays equal to the document's blocks through
// every kind of edit, in small and large documents (edits within one chunk of the
// mirror, across chunks, and over many blocks at once).
#include "wordbook/linemirror.h"
#include "wordbook/textsearch.h"
#include "wordbook/wordbook.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList blockTexts(const QTextDocument& document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

QStringList mirroredTexts(QTextDocument& document)
{
    QStringList texts;
    for (const QString& chunk : LineMirror::of(&document).chunks()) {
        QStringList lines = chunk.split(QLatin1Char('\n'));
        lines.removeLast();  // each chunk ends with "\n"
        texts += lines;
    }
    return texts;
}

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
        std::function<void(QTextDocument&)> edit;
    };
    const Case cases[] = {
        {"a letter typed", 5000, [](QTextDocument& d) { selection(d, 2500, 3, 2500, 3).insertText(QStringLiteral("a")); }},
        {"a line break typed", 5000, [](QTextDocument& d) { selection(d, 1023, 2, 1023, 2).insertText(QStringLiteral("\n")); }},
        {"a line joined to the next", 5000, [](QTextDocument& d) {
             QTextCursor c = selection(d, 1023, 0, 1023, 0);
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         }},
        {"a selection across chunks deleted", 5000, [](QTextDocument& d) { selection(d, 1000, 4, 3100, 2).removeSelectedText(); }},
        {"lines pasted in the middle", 5000, [](QTextDocument& d) {
             selection(d, 2047, 1, 2048, 3).insertText(numberedLines(300) + QStringLiteral("tail"));
         }},
        {"the first line edited", 3000, [](QTextDocument& d) { selection(d, 0, 0, 0, 2).insertText(QStringLiteral("新")); }},
        {"the last line typed into", 3000, [](QTextDocument& d) {
             QTextCursor c(&d);
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("end"));
         }},
        {"everything deleted", 3000, [](QTextDocument& d) {
             QTextCursor c(&d);
             c.select(QTextCursor::Document);
             c.removeSelectedText();
         }},
        {"text typed into an empty document", 0, [](QTextDocument& d) { QTextCursor(&d).insertText(QStringLiteral("a\nb")); }},
        {"several edits in one undo step", 5000, [](QTextDocument& d) {
             QTextCursor c(&d);
             c.beginEditBlock();
             selection(d, 10, 0, 10, 1).insertText(QStringLiteral("x\ny"));
             selection(d, 4000, 0, 4001, 0).removeSelectedText();
             c.endEditBlock();
         }},
        {"an edit undone", 5000, [](QTextDocument& d) {
             selection(d, 3000, 0, 3500, 0).removeSelectedText();
             d.undo();
         }},
        {"an undone edit redone", 5000, [](QTextDocument& d) {
             selection(d, 3000, 0, 3500, 0).insertText(QStringLiteral("q\n"));
             d.undo();
             d.redo();
         }},
        {"a replace all", 5000, [](QTextDocument& d) {
             QTextCursor c(&d);
             replaceAll(c, u"_", QStringLiteral("\n_"));
         }},
        {"a replace all that removes part of each match, then its undo", 5000, [](QTextDocument& d) {
             QTextCursor c(&d);
             replaceAll(c, u"line1", QStringLiteral("le"));
             d.undo();
             replaceAll(c, u"_行", QStringLiteral("_"));
         }},
        {"the whole text set", 5000, [](QTextDocument& d) { d.setPlainText(QStringLiteral("one\ntwo\n")); }},
        {"lines appended and replaced by the word book", 5000, [](QTextDocument& d) {
             WordBook book(&d);
             book.appendLine(QStringLiteral("apple_りんご"));
             book.replaceLines({QStringLiteral("b"), QString(), QStringLiteral("a\rc")});
         }},
        // Lines appended after a last line that is ended and one that is not, many and
        // few, one holding a carriage return that the document takes as a line break.
        {"many lines appended by the word book", 5000, [](QTextDocument& d) {
             WordBook book(&d);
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
        QTextDocument document;
        document.setPlainText(numberedLines(c.lines));
        ASSERT_EQ(mirroredTexts(document), blockTexts(document));
        c.edit(document);
        EXPECT_EQ(mirroredTexts(document), blockTexts(document));
        EXPECT_EQ(LineMirror::of(&document).blockCount(), document.blockCount());
        // The snapshot cut into lines is the word book's lines.
        QStringList lines = blockTexts(document);
        if (lines.last().isEmpty())
            lines.removeLast();
        EXPECT_EQ(WordBook(&document).lines(), lines);
    }
}

TEST(LineMirror, FindsInDocumentPositionsFromAPoint)
{
    QTextDocument document;
    document.setPlainText(numberedLines(5000));
    const LineMirror& mirror = LineMirror::of(&document);
    const auto at = [&document](int block, int column) { return document.findBlockByNumber(block).position() + column; };
    struct Case
    {
        QString text;
        int from;
        int expected;
    };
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
    QTextDocument runs;
    runs.setPlainText(QStringLiteral("aaaaa\naa"));
    EXPECT_EQ(LineMirror::of(&runs).findAll(u"aa", 1), (std::vector<int>{1, 3, 6}));
}

} // namespace
