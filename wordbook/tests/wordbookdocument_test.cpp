/*
 * Checks how WordBookDocument maps the text of its QTextDocument to numbered lines, and how its
 * own edits change that text. The tests fill or type into the document that document() gives out,
 * call the book, then compare both sides: count and lines from the book, plain text, undo state
 * and contentsChanged from the document. One rule runs through them: a line break ends a line, so
 * the empty piece after a final break is not counted. Tables drive the checks of reading,
 * appendLine and appendLines, and single tests cover the other cases. An insertion the document
 * does not take whole must end in an Error.
 */
#include "formats/error.h"
#include "wordbook/wordbookdocument.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// In the tables "\n" is one line break of the editor's text.
struct CountCase
{
    const char* text;
    // Its size is also the expected count(), so the table needs no separate number.
    QStringList lines;
};

class CountRule : public testing::TestWithParam<CountCase> {};

TEST_P(CountRule, CountsLinesReadsEachAndTheWholeText)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QString::fromUtf8(GetParam().text));

    const QStringList& expected = GetParam().lines;
    EXPECT_EQ(book.count(), expected.size());
    EXPECT_EQ(book.lines(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(book.line(i), expected[i]) << "line " << i;
    // Every line gets its CR LF, the last one too, so "a_b" and "a_b\n" both expect "a_b\r\n", and
    // a book without lines expects an empty string.
    QString whole;
    for (const QString& line : expected)
        whole += line + QStringLiteral("\r\n");
    EXPECT_EQ(book.wholeText(), whole);
}

// "a_b\n\n" makes three blocks, "a_b", "" and "", of which the last is dropped, leaving two lines.
// By the same rule "\n" is one empty line, while "" is none.
INSTANTIATE_TEST_SUITE_P(Table, CountRule, testing::Values(
    CountCase{"", {}},
    CountCase{"a_b", {u"a_b"_qs}},
    CountCase{"a_b\n", {u"a_b"_qs}},
    CountCase{"a_b\nc_d", {u"a_b"_qs, u"c_d"_qs}},
    CountCase{"a_b\n\n", {u"a_b"_qs, u""_qs}},
    CountCase{"\n", {u""_qs}},
    CountCase{"\na_b", {u""_qs, u"a_b"_qs}},
    CountCase{"動詞\nrun_走る", {u"動詞"_qs, u"run_走る"_qs}},
    // A no-break space and a tab stay as they are.
    CountCase{"no\u00a0break_x\ntab\t_y", {u"no\u00a0break_x"_qs, u"tab\t_y"_qs}}));

TEST(WordBook, WholeTextEndsWithLineBreakWhenTheEditorTextDoesNot)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QStringLiteral("a_b\nc_d"));
    EXPECT_EQ(book.wholeText(), QStringLiteral("a_b\r\nc_d\r\n"));
}

TEST(WordBook, LongLinesAreReadWhole)
{
    const QString longLine = QStringLiteral("long_") + QString(5000, QChar(u'語'));
    WordBookDocument book;
    QTextDocument& document = *book.document();
    // The long line stands between two short ones, so a split would raise the count above 3.
    document.setPlainText(QStringLiteral("a_b\n") + longLine + QStringLiteral("\nc_d"));
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(book.line(1), longLine);
    EXPECT_EQ(book.lines().at(1), longLine);
}

struct AppendCase
{
    const char* before;
    const char* appended;
    const char* after;
    // Given apart from the text because the two can differ: "S\n" fills two blocks but is one
    // line.
    int countAfter;
};

class AppendLine : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendLine, AddsTheNewLastLineAndReturnsTheEnd)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QString::fromUtf8(GetParam().before));
    // Made after setPlainText, so the signals of filling the document are not counted.
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    const int caret = book.appendLine(QString::fromUtf8(GetParam().appended));

    EXPECT_EQ(document.toPlainText(), QString::fromUtf8(GetParam().after));
    EXPECT_EQ(book.count(), GetParam().countAfter);
    // characterCount() includes the separator that closes the last block: for "S\n" it is 3, and
    // the end is position 2.
    EXPECT_EQ(caret, document.characterCount() - 1);  // the end of the text
    EXPECT_GE(changes.count(), 1);
}

// The text keeps its kind of ending. "a" has no final break, so one goes before "S" and none after
// it; "a\n" has one, so "S" is followed by a new one. An empty text takes the second form.
INSTANTIATE_TEST_SUITE_P(Table, AppendLine, testing::Values(
    AppendCase{"", "S", "S\n", 1},
    AppendCase{"a\n", "S", "a\nS\n", 2},
    AppendCase{"a", "S", "a\nS", 2},
    AppendCase{"a_b\n\n", "S", "a_b\n\nS\n", 3},
    AppendCase{"", "apple_りんご", "apple_りんご\n", 1},
    // An empty string after a text without a final break only ends the last line.
    AppendCase{"a", "", "a\n", 1}));

TEST(WordBook, AppendedLineIsTheLastLine)
{
    WordBookDocument book;
    // The book starts empty, so the text ends with a break after each append, and count() - 1 must
    // still give the entry and not the empty piece behind it.
    for (const QString& entry : {QStringLiteral("a_あ"), QStringLiteral("b_い"), QStringLiteral("_")}) {
        book.appendLine(entry);
        EXPECT_EQ(book.line(book.count() - 1), entry);
    }
    EXPECT_EQ(book.count(), 3);
}

TEST(WordBook, AppendCannotBeUndone)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    QTextCursor typing(&document);
    typing.insertText(QStringLiteral("typed"));
    // Without an undo step to begin with, the check after the append would prove nothing.
    ASSERT_TRUE(document.isUndoAvailable());

    book.appendLine(QStringLiteral("x_y"));

    // appendLine drops the whole history, the typing before it included, so the undo() below has
    // nothing to take back and both lines stay.
    EXPECT_FALSE(document.isUndoAvailable());
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("typed\nx_y"));
}

TEST(WordBook, AppendNotTakenWholeFails)
{
    // A document that keeps only two blocks drops the first line as the append
    // goes in, so the caret does not land where the insertion should end.
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setMaximumBlockCount(2);
    // "a\n" already fills both blocks. Adding "b\n" should end at position 4, but a third block
    // pushes out "a\n" and the end is at 2.
    document.setPlainText(QStringLiteral("a\n"));
    try {
        book.appendLine(QStringLiteral("b"));
        FAIL() << "the append should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("RichEdit での行の挿入エラー"));
    }
}

struct AppendLinesCase
{
    const char* before;
    QStringList appended;
    const char* after;
    int countAfter;
};

class AppendLines : public testing::TestWithParam<AppendLinesCase> {};

TEST_P(AppendLines, AddsTheLinesAfterTheLastAsOneUndoStep)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QString::fromUtf8(GetParam().before));
    // Text typed at the end just before: the import must not join its undo step.
    QTextCursor typing(&document);
    // A new cursor stands at the start of the document; without this move the "t" would go in
    // front of the text.
    typing.movePosition(QTextCursor::End);
    typing.insertText(QStringLiteral("t"));
    const QString typed = document.toPlainText();
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    EXPECT_EQ(book.appendLines(GetParam().appended), GetParam().appended.size());

    EXPECT_EQ(document.toPlainText(), QString::fromUtf8(GetParam().after));
    EXPECT_EQ(book.count(), GetParam().countAfter);
    // Exactly one signal, however many lines are added: the import is a single edit. appendLine is
    // only held to at least one.
    EXPECT_EQ(changes.count(), 1);
    // One undo must take back all the added lines and stop there; had the import joined the typing
    // step, the "t" would go too.
    document.undo();
    EXPECT_EQ(document.toPlainText(), typed);
}

// Each "before" gets a typed "t" at its end first.
INSTANTIATE_TEST_SUITE_P(Table, AppendLines, testing::Values(
    AppendLinesCase{"", {u"a_あ"_qs, u"b_い"_qs}, "t\na_あ\nb_い", 3},
    AppendLinesCase{"x_y", {u"a_あ"_qs}, "x_yt\na_あ", 2},
    AppendLinesCase{"x_y\n", {u"a_あ"_qs, u"動詞"_qs, u"c_う"_qs}, "x_y\nt\na_あ\n動詞\nc_う", 5},
    // The typed "t" ends the text with a line, so an empty line ends it first.
    AppendLinesCase{"x_y\n\n", {u"a_あ"_qs}, "x_y\n\nt\na_あ", 4}));

TEST(WordBook, AppendedLinesFollowAFinalLineBreakAndEndWithOne)
{
    // The rule of appendLine: the empty piece after a final break is no line.
    WordBookDocument book;
    QTextDocument& document = *book.document();
    // No typing here, so the text still ends with a break when the lines arrive, and the last
    // added line gets one as well.
    document.setPlainText(QStringLiteral("x_y\n"));
    book.appendLines({QStringLiteral("a_あ"), QStringLiteral("b_い")});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y\na_あ\nb_い\n"));
    EXPECT_EQ(book.lines(), (QStringList{u"x_y"_qs, u"a_あ"_qs, u"b_い"_qs}));
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y\n"));
}

TEST(WordBook, AppendingNoLinesChangesNothingAndLeavesNoUndoStep)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QStringLiteral("x_y"));
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);
    EXPECT_EQ(book.appendLines({}), 0);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y"));
    EXPECT_EQ(changes.count(), 0);
    // setPlainText leaves no history, so a step found here could only come from the empty append.
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(WordBook, ReplaceLinesEndsEachLineAndReportsTheChange)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QStringLiteral("old\ntext"));
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    // The empty first entry must survive as a line of its own: three entries give three breaks and
    // a count of 3.
    book.replaceLines({QStringLiteral(""), QStringLiteral("a_y"), QStringLiteral("b_x")});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("\na_y\nb_x\n"));
    EXPECT_EQ(book.count(), 3);
    // Removing the old text and inserting the new one must reach listeners as one change.
    EXPECT_EQ(changes.count(), 1);

    book.replaceLines({});
    EXPECT_TRUE(document.isEmpty());
    EXPECT_EQ(book.count(), 0);
}

TEST(WordBook, FrameMarksInALineNeitherCutItNorVanish)
{
    // The document reads U+FDD0 and U+FDD1 as block separators.
    const QString line = QStringLiteral("a") + QChar(0xFDD0) + QStringLiteral("b") + QChar(0xFDD1) + QStringLiteral("c");
    // Each mark becomes one U+FFFD, so the line keeps its length of five characters. replaceLines
    // and appendLine must both do this.
    const QString shown = QStringLiteral("a\uFFFDb\uFFFDc");

    WordBookDocument book;

    book.replaceLines({line, QStringLiteral("d_e")});
    EXPECT_EQ(book.lines(), QStringList({shown, QStringLiteral("d_e")}));

    book.appendLine(line);
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(book.line(2), shown);
}

TEST(WordBook, ReplaceLinesDropsFormattingAndUndoHistory)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold_太字"), bold);
    ASSERT_TRUE(document.isUndoAvailable());

    // The same words go in again, so a difference in the format can only come from the
    // replacement.
    book.replaceLines({QStringLiteral("bold_太字")});

    const QTextBlock first = document.begin();
    EXPECT_EQ(first.text(), QStringLiteral("bold_太字"));
    EXPECT_NE(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // Unlike appendLines, a replacement cannot be undone and also clears the steps made before it.
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(WordBook, ReplaceLinesNotTakenWholeFails)
{
    WordBookDocument book;
    QTextDocument& document = *book.document();
    // Three lines, each with its break, need four blocks, so a limit of two cannot hold them.
    document.setMaximumBlockCount(2);
    try {
        book.replaceLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        FAIL() << "the replacement should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("RichEdit での行の挿入エラー"));
    }
}

TEST(WordBook, AppendToLineIsOneUndoStepAndKeepsTheOtherLines)
{
    for (const QString& text : {QStringLiteral("dog_犬\napple_りんご\n"), QStringLiteral("dog_犬\napple_りんご")}) {
        WordBookDocument book;
        QTextDocument& document = *book.document();
        document.setPlainText(text);
        document.clearUndoRedoStacks();

        book.appendToLine(1, QStringLiteral("／林檎"));
        EXPECT_EQ(book.lines(), (QStringList{u"dog_犬"_qs, u"apple_りんご／林檎"_qs}));
        book.appendToLine(0, QStringLiteral("／いぬ"));
        EXPECT_EQ(book.lines(), (QStringList{u"dog_犬／いぬ"_qs, u"apple_りんご／林檎"_qs}));
        // Two additions need two undos; the text must then match exactly, including whether it
        // ends with a break.
        document.undo();
        document.undo();
        EXPECT_EQ(document.toPlainText(), text);
        EXPECT_FALSE(document.isUndoAvailable());
        // No such line: nothing changes.
        EXPECT_THROW(book.appendToLine(2, QStringLiteral("x")), Error);
        EXPECT_THROW(book.appendToLine(-1, QStringLiteral("x")), Error);
        // In the text with a final break, index 2 is a real but empty block of the document; it is
        // no line, so it is refused like -1.
        EXPECT_EQ(document.toPlainText(), text);
    }
}

} // namespace
