/*
 * Checks WordBook, which reads and edits a QTextDocument as a list of lines, and splitEntry, which
 * cuts one line into its English and Japanese parts. Reading follows one rule: the empty piece
 * after a final line break is no line. The editing tests run on that rule and compare the text,
 * the count, the change signals and the undo history. The three edits treat undo differently:
 * appendLine and replaceLines clear the history, while appendLines adds one step. Two tests use a
 * document too small for the edit and expect an Error.
 */
#include "formats/error.h"
#include "wordbook/wordbook.h"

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
    QStringList lines;
};

class CountRule : public testing::TestWithParam<CountCase> {};

// The same lines are read in four ways, which must agree: the count, the full list, line by line
// and the whole text.
TEST_P(CountRule, CountsLinesReadsEachAndTheWholeText)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(GetParam().text));
    WordBook book(&document);

    const QStringList& expected = GetParam().lines;
    EXPECT_EQ(book.count(), expected.size());
    EXPECT_EQ(book.lines(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(book.line(i), expected[i]) << "line " << i;
    // Built from the expected lines, with CR LF after each one, the last included. No lines give
    // an empty text, not a lone line break.
    QString whole;
    for (const QString& line : expected)
        whole += line + QStringLiteral("\r\n");
    EXPECT_EQ(book.wholeText(), whole);
}

// A final break ends the last line and does not start another: "a_b" is one line with or without
// it, "a_b\n\n" is two with the second empty, and "\n" alone is one empty line. The no-break space
// would come out as an ordinary space if lines were read through toPlainText.
INSTANTIATE_TEST_SUITE_P(Table, CountRule, testing::Values(
    CountCase{"", {}},
    CountCase{"a_b", {"a_b"}},
    CountCase{"a_b\n", {"a_b"}},
    CountCase{"a_b\nc_d", {"a_b", "c_d"}},
    CountCase{"a_b\n\n", {"a_b", ""}},
    CountCase{"\n", {""}},
    CountCase{"\na_b", {"", "a_b"}},
    CountCase{"動詞\nrun_走る", {"動詞", "run_走る"}},
    // A no-break space and a tab stay as they are.
    CountCase{"no\u00a0break_x\ntab\t_y", {"no\u00a0break_x", "tab\t_y"}}));

TEST(WordBook, WholeTextEndsWithLineBreakWhenTheEditorTextDoesNot)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a_b\nc_d"));
    EXPECT_EQ(WordBook(&document).wholeText(), QStringLiteral("a_b\r\nc_d\r\n"));
}

TEST(WordBook, LongLinesAreReadWhole)
{
    const QString longLine = QStringLiteral("long_") + QString(5000, QChar(u'語'));
    QTextDocument document;
    document.setPlainText(QStringLiteral("a_b\n") + longLine + QStringLiteral("\nc_d"));
    WordBook book(&document);
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(book.line(1), longLine);
    // The list and the single-line read are checked separately, so neither may cut a line of 5005
    // characters.
    EXPECT_EQ(book.lines().at(1), longLine);
}

struct AppendCase
{
    const char* before;
    const char* appended;
    const char* after;
    int countAfter;
};

class AppendLine : public testing::TestWithParam<AppendCase> {};

// The new text goes in with one line break. After a final break, or in an empty document, the
// break follows it: "a\n" and "S" give "a\nS\n". After an unfinished line the break comes first,
// so "a" and "S" give "a\nS", and the text again ends without one.
TEST_P(AppendLine, AddsTheNewLastLineAndReturnsTheEnd)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(GetParam().before));
    WordBook book(&document);
    // Set up after the text is filled in, so it counts only the signals of the append.
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    const int caret = book.appendLine(QString::fromUtf8(GetParam().appended));

    EXPECT_EQ(document.toPlainText(), QString::fromUtf8(GetParam().after));
    EXPECT_EQ(book.count(), GetParam().countAfter);
    // characterCount includes the separator that closes the last block, so the last caret position
    // is one less; an empty document has a count of 1.
    EXPECT_EQ(caret, document.characterCount() - 1);  // the end of the text
    // One or more signals will do here, while appendLines must send exactly one.
    EXPECT_GE(changes.count(), 1);
}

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
    QTextDocument document;
    WordBook book(&document);
    for (const QString& entry : {QStringLiteral("a_あ"), QStringLiteral("b_い"), QStringLiteral("_")}) {
        book.appendLine(entry);
        EXPECT_EQ(book.line(book.count() - 1), entry);
    }
    EXPECT_EQ(book.count(), 3);
}

// An append drops the whole undo history, including what was typed before it, so the undo below
// changes nothing.
TEST(WordBook, AppendCannotBeUndone)
{
    QTextDocument document;
    QTextCursor typing(&document);
    typing.insertText(QStringLiteral("typed"));
    // Makes sure there is a step to lose; without it the later check would pass even if the
    // history were left alone.
    ASSERT_TRUE(document.isUndoAvailable());

    WordBook(&document).appendLine(QStringLiteral("x_y"));

    EXPECT_FALSE(document.isUndoAvailable());
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("typed\nx_y"));
}

TEST(WordBook, AppendNotTakenWholeFails)
{
    // A document that keeps only two blocks drops the first line as the append
    // goes in, so the caret does not land where the insertion should end.
    QTextDocument document;
    // "a\n" already fills both blocks, so the break that comes in with "b" needs a third.
    document.setMaximumBlockCount(2);
    document.setPlainText(QStringLiteral("a\n"));
    WordBook book(&document);
    try {
        book.appendLine(QStringLiteral("b"));
        // Reached only when nothing was thrown. The handler below takes Error alone; any other
        // exception fails the test by itself.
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
    // Includes the line with the typed "t": an empty document becomes "t", "a_あ" and "b_い", which
    // makes 3.
    int countAfter;
};

class AppendLines : public testing::TestWithParam<AppendLinesCase> {};

TEST_P(AppendLines, AddsTheLinesAfterTheLastAsOneUndoStep)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(GetParam().before));
    // Text typed at the end just before: the import must not join its undo step.
    QTextCursor typing(&document);
    typing.movePosition(QTextCursor::End);
    typing.insertText(QStringLiteral("t"));
    const QString typed = document.toPlainText();
    WordBook book(&document);
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    // The return value is the number of lines added, not a caret position as with appendLine.
    EXPECT_EQ(book.appendLines(GetParam().appended), GetParam().appended.size());

    EXPECT_EQ(document.toPlainText(), QString::fromUtf8(GetParam().after));
    EXPECT_EQ(book.count(), GetParam().countAfter);
    // However many lines go in, listeners are told once.
    EXPECT_EQ(changes.count(), 1);
    document.undo();
    EXPECT_EQ(document.toPlainText(), typed);
}

// Each "before" gets a typed "t" at its end first.
INSTANTIATE_TEST_SUITE_P(Table, AppendLines, testing::Values(
    AppendLinesCase{"", {"a_あ", "b_い"}, "t\na_あ\nb_い", 3},
    AppendLinesCase{"x_y", {"a_あ"}, "x_yt\na_あ", 2},
    AppendLinesCase{"x_y\n", {"a_あ", "動詞", "c_う"}, "x_y\nt\na_あ\n動詞\nc_う", 5},
    // The typed "t" ends the text with a line, so an empty line ends it first.
    AppendLinesCase{"x_y\n\n", {"a_あ"}, "x_y\n\nt\na_あ", 4}));

TEST(WordBook, AppendedLinesFollowAFinalLineBreakAndEndWithOne)
{
    // The rule of appendLine: the empty piece after a final break is no line.
    QTextDocument document;
    document.setPlainText(QStringLiteral("x_y\n"));
    WordBook book(&document);
    book.appendLines({QStringLiteral("a_あ"), QStringLiteral("b_い")});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y\na_あ\nb_い\n"));
    EXPECT_EQ(book.lines(), (QStringList{"x_y", "a_あ", "b_い"}));
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y\n"));
}

TEST(WordBook, AppendingNoLinesChangesNothingAndLeavesNoUndoStep)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("x_y"));
    WordBook book(&document);
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);
    EXPECT_EQ(book.appendLines({}), 0);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x_y"));
    EXPECT_EQ(changes.count(), 0);
    // Setting the text leaves no history, so a step found here could come only from the empty
    // append.
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(WordBook, ReplaceLinesEndsEachLineAndReportsTheChange)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("old\ntext"));
    WordBook book(&document);
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);

    book.replaceLines({QStringLiteral(""), QStringLiteral("a_y"), QStringLiteral("b_x")});
    // An empty string is a line of its own here: three strings give three breaks, and the text
    // begins with one.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("\na_y\nb_x\n"));
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(changes.count(), 1);

    // No lines leave an empty document, without even a single break, which would count as one
    // empty line.
    book.replaceLines({});
    EXPECT_TRUE(document.isEmpty());
    EXPECT_EQ(book.count(), 0);
}

TEST(WordBook, FrameMarksInALineNeitherCutItNorVanish)
{
    // The document reads U+FDD0 and U+FDD1 as block separators.
    const QString line = QStringLiteral("a") + QChar(0xFDD0) + QStringLiteral("b") + QChar(0xFDD1) + QStringLiteral("c");
    // Each mark turns into one replacement character, so the line keeps its length of 5 and stays
    // in one piece. Both replaceLines and appendLine have to do this.
    const QString shown = QStringLiteral("a\uFFFDb\uFFFDc");

    QTextDocument document;
    WordBook book(&document);
    book.replaceLines({line, QStringLiteral("d_e")});
    EXPECT_EQ(book.lines(), QStringList({shown, QStringLiteral("d_e")}));

    book.appendLine(line);
    EXPECT_EQ(book.count(), 3);
    EXPECT_EQ(book.line(2), shown);
}

TEST(WordBook, ReplaceLinesDropsFormattingAndUndoHistory)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The same words are put back below, so only the format and the history can show that the old
    // content is gone.
    cursor.insertText(QStringLiteral("bold_太字"), bold);
    ASSERT_TRUE(document.isUndoAvailable());

    WordBook(&document).replaceLines({QStringLiteral("bold_太字")});

    const QTextBlock first = document.begin();
    EXPECT_EQ(first.text(), QStringLiteral("bold_太字"));
    EXPECT_NE(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(WordBook, ReplaceLinesNotTakenWholeFails)
{
    QTextDocument document;
    // Three lines need more than two blocks, so the document drops the first ones as the text goes
    // in, and the call must report this instead of keeping a shortened word book.
    document.setMaximumBlockCount(2);
    try {
        WordBook(&document).replaceLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        FAIL() << "the replacement should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("RichEdit での行の挿入エラー"));
    }
}

struct SplitCase
{
    const char* line;
    // Tells "_" from an empty line: both give two empty parts, but only the first is an entry.
    bool isEntry;
    const char* english;
    const char* japanese;
};

class SplitEntry : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitEntry, SplitsAtTheFirstUnderscore)
{
    const EntrySplit split = splitEntry(QString::fromUtf8(GetParam().line));
    EXPECT_EQ(split.isEntry, GetParam().isEntry);
    EXPECT_EQ(split.english, QString::fromUtf8(GetParam().english));
    EXPECT_EQ(split.japanese, QString::fromUtf8(GetParam().japanese));
}

// Later underscores belong to the Japanese part, so "snake_case_蛇" gives "snake" and "case_蛇".
// Spaces around the parts are kept. A line without an underscore, such as the heading "動詞", is no
// entry, and its text is not put into either part.
INSTANTIATE_TEST_SUITE_P(Table, SplitEntry, testing::Values(
    SplitCase{"_", true, "", ""},
    SplitCase{"a_", true, "a", ""},
    SplitCase{"_a", true, "", "a"},
    SplitCase{"apple_りんご", true, "apple", "りんご"},
    SplitCase{"snake_case_蛇", true, "snake", "case_蛇"},
    // ダ, ＼ and 雲 end in the byte 0x5F in code page 932 and hold no separator.
    SplitCase{"ダ_da", true, "ダ", "da"},
    SplitCase{"ダンス", false, "", ""},
    SplitCase{"＼雲", false, "", ""},
    SplitCase{"動詞", false, "", ""},
    SplitCase{"", false, "", ""},
    SplitCase{" a _ b ", true, " a ", " b "}));

} // namespace
