// The main window driven like a learner does: keys to the focused widget, Japanese
// as input method commits.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "formats/error.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/windowframe.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/mainwindowfixture.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {
const QString askEnglish = QStringLiteral("英語を入力してください");
const QString askJapanese = QStringLiteral("日本語を入力してください");
const QString askEnter = QStringLiteral("入力したら [ Enter ] を押してね");
// The prompt's colours go with its texts: yellow with askEnglish, lime with askJapanese, red with
// askEnter. The count label is yellow as well.
const QColor yellow(255, 255, 0);
const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

class MainWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override {}  // each test opens the window on its own word book file

    // A window whose files lie in a folder of its own; wordBookFile, when given, is
    // written as the word book file before the window is created.
    void open(const QByteArray& wordBookFile = {})
    {
        ASSERT_TRUE(folder.isValid());
        // Null and empty differ here: the default argument is null and leaves the folder without a
        // word book, while an empty but non-null array would write a file of no bytes.
        if (!wordBookFile.isNull()) {
            ASSERT_NO_FATAL_FAILURE(writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), wordBookFile));
        }
        openMainWindow([this](MainWindow& mainWindow) {
            // The fixture owns the session and the window gets a plain pointer to it. The session
            // has to be set before loadWordBook(), which takes the book from the session's file.
            session = std::make_unique<WordBookSession>(std::make_shared<WordBookDocument>(), folder.filePath(QStringLiteral("mimi.ttk")),
                                                        folder.filePath(QStringLiteral("mimi.ini")));
            mainWindow.setSession(session.get());
            mainWindow.loadWordBook();
        });
    }

    // Reads the book and not the editor's text. The count is checked first, so an empty book gives
    // an empty string instead of asking for line -1.
    QString lastLine() const
    {
        const WordBookDocument& book = window->wordBook();
        return book.count() > 0 ? book.line(book.count() - 1) : QString();
    }

    QString countLine() const { return countLabel()->text(); }
    // WindowText is the palette role a QLabel draws its text with.
    QColor promptColour() const { return promptLabel()->palette().color(QPalette::WindowText); }

    std::unique_ptr<WordBookSession> session;
};

TEST_F(MainWindowTest, WholeGuidedEntryAppendsTheLineAndStartsOver)
{
    // One entry with its line break counts as one word: the break after b_x starts no second line.
    open("b_x\r\n");
    EXPECT_EQ(focused(), englishBox());
    EXPECT_EQ(promptLabel()->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(undoButton()->isEnabled());

    // Text in the box turns the prompt to askEnter. The first Enter then just moves on to
    // japaneseBox; it is the Enter pressed there that appends.
    typeText(QStringLiteral("apple"));
    EXPECT_EQ(promptLabel()->text(), askEnter);
    EXPECT_EQ(promptColour(), red);

    pressKey(Qt::Key_Return);
    EXPECT_EQ(focused(), japaneseBox());
    EXPECT_EQ(promptLabel()->text(), askJapanese);
    EXPECT_EQ(promptColour(), lime);
    EXPECT_EQ(englishBox()->text(), QStringLiteral("apple"));  // the Enter never reached englishBox

    commitText(QStringLiteral("りんご"));
    EXPECT_EQ(japaneseBox()->text(), QStringLiteral("りんご"));
    EXPECT_EQ(promptLabel()->text(), askEnter);
    EXPECT_EQ(window->wordBook().count(), 1);  // the confirming commit appends nothing

    pressKey(Qt::Key_Return);
    // The new line is the English text, an underscore and the Japanese text, placed after the
    // loaded one.
    EXPECT_EQ(window->wordBook().lines(), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(englishBox()->text().isEmpty());
    EXPECT_TRUE(japaneseBox()->text().isEmpty());
    EXPECT_EQ(focused(), englishBox());
    EXPECT_EQ(promptLabel()->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    // The append changes the editor's text but leaves undo disabled, unlike an edit made in the
    // editor itself.
    EXPECT_FALSE(undoButton()->isEnabled());
}

// The two texts are joined as they stand, without trimming or escaping: to_go and 行く give
// to_go_行く, blanks at either end stay, and two empty boxes still append a line with just the
// underscore.
TEST_F(MainWindowTest, EnterInJapAppendsWhateverTheBoxesHold)
{
    struct Case { QString english; QString japanese; QString line; };
    const Case cases[] = {
        {u""_qs, u""_qs, u"_"_qs},
        {u""_qs, u"りんご"_qs, u"_りんご"_qs},
        {u"apple"_qs, u""_qs, u"apple_"_qs},
        {u"to_go"_qs, u"行く"_qs, u"to_go_行く"_qs},
        {u" run "_qs, u" 走る "_qs, u" run _ 走る "_qs},
    };
    open();
    // The book starts empty and the rounds share one window, so the count equals the rounds done.
    // Each round types into whatever has the focus and thus relies on the previous append having
    // returned it to englishBox.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        typeText(c.english);
        pressKey(Qt::Key_Return);
        commitText(c.japanese);
        pressKey(Qt::Key_Return);
        ++count;
        EXPECT_EQ(lastLine(), c.line);
        EXPECT_EQ(countLine(), QStringLiteral("登録数　%1 語").arg(count));
        EXPECT_EQ(focused(), englishBox());
    }
}

TEST_F(MainWindowTest, AFailedAppendSkipsEveryLaterStep)
{
    // An editor that keeps two lines at most drops the first line as the third comes
    // in: the append does not land whole, and the handler stops there.
    open("a_x\r\nb_y\r\n");
    editor()->setMaximumBlockCount(2);
    typeText(QStringLiteral("c"));
    pressKey(Qt::Key_Return);
    commitText(QStringLiteral("し"));
    ASSERT_EQ(focused(), japaneseBox());
    // Undo, scroll position and caret are put where a completed append would not leave them: it
    // would disable the button and move the caret to the last line. If they are unchanged
    // afterwards, those steps did not run.
    undoButton()->setEnabled(true);
    editor()->verticalScrollBar()->setValue(0);
    editor()->moveCursor(QTextCursor::Start);

    // The handler runs within the key press, so its Error comes out of pressKey(). The boxes keep
    // their texts, and the learner's input is not lost.
    EXPECT_THROW(pressKey(Qt::Key_Return), Error);
    EXPECT_EQ(englishBox()->text(), QStringLiteral("c"));
    EXPECT_EQ(japaneseBox()->text(), QStringLiteral("し"));
    EXPECT_EQ(focused(), japaneseBox());
    EXPECT_EQ(promptLabel()->text(), askEnter);
    EXPECT_TRUE(undoButton()->isEnabled());
    EXPECT_EQ(editor()->textCursor().position(), 0);
}

TEST_F(MainWindowTest, StartWithoutWordBookFileShowsThePromptAndZero)
{
    // No word book file is written, so loading meets a missing file and must end in an empty book,
    // not in a failure.
    open();
    EXPECT_EQ(promptLabel()->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　0 語"));
    EXPECT_FALSE(listBox()->isVisible());
    // Nothing of the designed texts "L1", "Label4" or "Panel1" shows.
    for (const QLabel* label : window->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().startsWith(QStringLiteral("L1")) || label->text().startsWith(QStringLiteral("Label"))
                     || label->text().startsWith(QStringLiteral("Panel")))
            << label->text().toStdString();
}

TEST_F(MainWindowTest, CompositionConfirmedWithEnterAppendsNothing)
{
    open();
    pressKey(Qt::Key_Return);  // to japaneseBox
    // Preedit text is shown at the caret but is not yet part of the box's text. The commit that
    // follows puts 林檎 in its place.
    QInputMethodEvent preedit(QStringLiteral("りんご"), {});
    QApplication::sendEvent(focused(), &preedit);
    commitText(QStringLiteral("林檎"));  // the input method took the confirming Enter
    EXPECT_EQ(window->wordBook().count(), 0);
    EXPECT_EQ(japaneseBox()->text(), QStringLiteral("林檎"));
    EXPECT_EQ(focused(), japaneseBox());

    pressKey(Qt::Key_Return);  // the learner's own Enter
    // englishBox was left empty, so the line begins with the underscore.
    EXPECT_EQ(window->wordBook().lines(), QStringList({u"_林檎"_qs}));
}

TEST_F(MainWindowTest, CountFollowsDirectEditsInTheEditor)
{
    // Key_unknown marks a step that types its text; the other steps press their key and leave the
    // text empty.
    struct Step { Qt::Key key; QString text; int count; };
    // The editor's text after each step, with / for a line break: a, a/, a/b, a/, a, a/, a//. Only
    // a break with nothing after it is left out of the count, so the last text has two lines, a
    // and an empty one.
    const Step steps[] = {
        {Qt::Key_unknown, u"a"_qs, 1},
        {Qt::Key_Return, u""_qs, 1},  // a final line break starts no line
        {Qt::Key_unknown, u"b"_qs, 2},
        {Qt::Key_Backspace, u""_qs, 1},
        {Qt::Key_Backspace, u""_qs, 1},  // the break itself: "a" again
        {Qt::Key_Return, u""_qs, 1},
        {Qt::Key_Return, u""_qs, 2},  // an empty line is a line
    };
    open();
    editor()->setFocus();
    for (const Step& step : steps) {
        if (step.key == Qt::Key_unknown)
            typeText(step.text);
        else
            pressKey(step.key);
        EXPECT_EQ(countLine(), QStringLiteral("登録数　%1 語").arg(step.count)) << editor()->toPlainText().toStdString();
        // Undo is enabled by every edit, including those that leave the count as it was.
        EXPECT_TRUE(undoButton()->isEnabled());
    }
}

TEST_F(MainWindowTest, ShiftEnterAndPastedLineSeparatorsEndLinesInTheEditor)
{
    // By default Shift+Enter enters a U+2028 line separator in a QPlainTextEdit, and pasted text
    // can bring one too. Such a separator starts no new text block, so a count of blocks alone
    // could come out below the four lines expected here.
    open();
    editor()->setFocus();
    typeText(QStringLiteral("a_x"));
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    typeText(QStringLiteral("b_y"));
    editor()->moveCursor(QTextCursor::End);
    pressKey(Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("c_z") + QChar(QChar::LineSeparator) + QStringLiteral("d_w"));
    editor()->paste();

    EXPECT_EQ(window->wordBook().lines(),
              (QStringList{QStringLiteral("a_x"), QStringLiteral("b_y"), QStringLiteral("c_z"), QStringLiteral("d_w")}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　4 語"));
}

TEST_F(MainWindowTest, UndoTakesBackTheLastEditAndDisablesItself)
{
    open("a_x\r\n");
    editor()->setFocus();
    editor()->moveCursor(QTextCursor::End);
    // The loaded text ends with a line break, so this goes on a line of its own and the count
    // rises to 2. One undo takes back all three characters together.
    typeText(QStringLiteral("b_y"));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    ASSERT_TRUE(undoButton()->isEnabled());

    // A mouse click, unlike click(), first gives the button the focus. Disabling a button that has
    // the focus makes Qt pass it on to the next control.
    QTest::mouseClick(undoButton(), Qt::LeftButton);
    EXPECT_EQ(window->wordBook().lines(), QStringList({u"a_x"_qs}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(undoButton()->isEnabled());
    // The focus the click gave the button goes back to the editor, not on to 背景色.
    EXPECT_EQ(focused(), editor());

    // Nothing more to undo: the loaded word book stays, the button only greys.
    // Enter presses a focused button as Space does.
    undoButton()->setEnabled(true);
    undoButton()->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({u"a_x"_qs}));
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_EQ(focused(), editor());
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrderAndWraps)
{
    open();
    const QList<QWidget*> order = {endButton(), editor(), englishBox(), japaneseBox(),
                                   testButton(), findReplaceButton(), undoButton(),
                                   colourButton(), helpButton(), aboutButton()};
    undoButton()->setEnabled(true);  // a disabled button takes no focus
    endButton()->setFocus();
    // With ten controls, step 1 expects the editor at index 1 and step 10 expects index 10 % 10 =
    // 0, the end button where the walk began.
    for (int step = 1; step <= order.size(); ++step) {
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), order[step % order.size()]) << "step " << step;
    }
    EXPECT_EQ(focused(), endButton());  // Tab from aboutButton wrapped
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), aboutButton());
}

TEST_F(MainWindowTest, AfterAnAppendTheCaretIsAtTheStartOfTheLastLineInView)
{
    // A loaded word book ends with a line break: the last line is the empty one after
    // the entry. Text typed into the editor may not: the last line is the entry.
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "loaded");
        QByteArray file;
        // A hundred lines are far more than the editor shows: at 230 pixels high with a 16 pixel
        // font it has room for about 14. The last line therefore has to be scrolled into view.
        for (int i = 0; i < 100; ++i)
            file += "word" + QByteArray::number(i) + "_x\r\n";
        open(file);
        if (typed) {
            editor()->setFocus();
            editor()->moveCursor(QTextCursor::End);
            // Removes the final line break, so that the text ends within the last entry.
            pressKey(Qt::Key_Backspace);
        }
        editor()->moveCursor(QTextCursor::Start);  // wherever the caret was
        editor()->verticalScrollBar()->setValue(0);
        englishBox()->setFocus();
        typeText(QStringLiteral("last"));
        // The first Enter leads to japaneseBox and the second appends with that box empty, which
        // gives last_.
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);

        const QTextCursor caret = editor()->textCursor();
        QTextDocument* document = editor()->document();
        EXPECT_FALSE(caret.hasSelection());
        EXPECT_EQ(caret.block(), document->lastBlock());
        EXPECT_EQ(caret.positionInBlock(), 0);
        EXPECT_EQ(caret.block().text(), typed ? QStringLiteral("last_") : QString());
        // The book's last line is the entry in both rounds, although the editor's last block
        // differs: an empty block after the final break is no line of the book.
        EXPECT_EQ(lastLine(), QStringLiteral("last_"));
        // cursorRect() is given in viewport coordinates, so it can be compared with the viewport's
        // own rectangle.
        EXPECT_TRUE(editor()->viewport()->rect().contains(editor()->cursorRect()));
        // The bar was set to 0 above, so a greater value shows that the append scrolled the
        // editor.
        EXPECT_GT(editor()->verticalScrollBar()->value(), 0);
        // The window goes before the session it points to; the next open() then sets up new ones
        // of both.
        window.reset();
        session.reset();
        QFile::remove(folder.filePath(QStringLiteral("mimi.ttk")));
    }
}

TEST_F(MainWindowTest, ShowingAgainDisablesUndoAndFocusesEngKeepingPromptAndCount)
{
    open("a_x\r\n");
    japaneseBox()->setFocus();
    typeText(QStringLiteral("abc"));
    editor()->setFocus();
    // This edit is there to enable undo, so that showing the window again has something to
    // disable.
    typeText(QStringLiteral("z"));
    ASSERT_TRUE(undoButton()->isEnabled());
    window->hide();
    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(undoButton()->isEnabled());
    EXPECT_EQ(focused(), englishBox());
    // The text typed in japaneseBox had set this prompt. Showing the window again moves the focus
    // to englishBox but does not start over with askEnglish.
    EXPECT_EQ(promptLabel()->text(), askEnter);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
}

TEST_F(MainWindowTest, ShowingAgainSelectsWhatEngHolds)
{
    // The learner typed into englishBox, then left for a test by a click on テスト (the
    // button took the focus); back in the window, englishBox has the focus with its text
    // selected, as whenever it is sent the focus.
    struct Case { QString typed; QString selected; };
    const Case cases[] = {{u"apple"_qs, u"apple"_qs}, {u""_qs, u""_qs}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        englishBox()->setFocus();
        // The rounds share the window, so the text of the previous case has to go first.
        englishBox()->clear();
        typeText(c.typed);
        // The click takes the focus out of englishBox; without that, its return when the window is
        // shown again would prove nothing.
        QTest::mouseClick(testButton(), Qt::LeftButton);
        ASSERT_EQ(focused(), testButton());
        window->hide();
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(focused(), englishBox());
        EXPECT_EQ(englishBox()->selectedText(), c.selected);
        EXPECT_EQ(englishBox()->text(), c.typed);
    }
}

TEST_F(MainWindowTest, StaysUsableWhileTheFindDialogAndTheHelpAreOpen)
{
    open("a_x\r\n");
    QTest::mouseClick(findReplaceButton(), Qt::LeftButton);
    QTest::mouseClick(helpButton(), Qt::LeftButton);
    QWidget* findDialog = findReplaceDialog();
    ASSERT_TRUE(findDialog->isVisible());
    ASSERT_TRUE(window->helpViewer()->isVisible());
    // A modal window would keep keys and clicks from the main window, and the entry below could
    // not be made.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The dialog and the help were opened last and may be in front. Typed text goes to the widget
    // with the focus, so the main window is made active first.
    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    englishBox()->setFocus();
    typeText(QStringLiteral("book"));
    pressKey(Qt::Key_Return);
    commitText(QStringLiteral("本"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({u"a_x"_qs, u"book_本"_qs}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(findDialog->isVisible());
    EXPECT_TRUE(window->helpViewer()->isVisible());
}

TEST_F(MainWindowTest, ScreenReadersHearTheVisibleTextsAndWhatEachBoxIsFor)
{
    open();
    // A widget without an accessible interface gives an empty name here, so the comparison fails
    // with a message instead of following a null pointer.
    auto spoken = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spoken(window.get()), QStringLiteral("ミミズク帳"));
    int buttons = 0;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() != window.get())
            continue;  // the help window's own
        EXPECT_EQ(spoken(button), button->text()) << button->objectName().toStdString();
        ++buttons;
    }
    // The exact number shows that the loop did reach the buttons: end, test, find and replace,
    // undo, colour, help and about. A button added to the window changes it.
    EXPECT_EQ(buttons, 7);
    int labels = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window.get())
            continue;
        EXPECT_EQ(spoken(label), label->text()) << label->objectName().toStdString();
        ++labels;
    }
    EXPECT_EQ(labels, 5);  // englishLabel, japaneseLabel, promptLabel, countLabel and the caption of countPanel
    struct Box { QWidget* box; QString name; };
    // A box's content is not its name, so each of the three needs one that says what it is for,
    // whatever text it holds.
    const Box boxes[] = {{editor(), u"単語帳"_qs}, {englishBox(), u"英語"_qs}, {japaneseBox(), u"日本語"_qs}};
    for (const Box& box : boxes)
        EXPECT_EQ(spoken(box.box), box.name) << box.box->objectName().toStdString();
}

TEST_F(MainWindowTest, EditorColourRuleColoursEditorAndBoxes)
{
    struct Case { QColor background; QColor text; };
    // Each channel of the text colour is 255 minus that of the background: 0, 0, 128 gives 255,
    // 255, 127. Mid grey gives 127 on 128, and the rule makes no exception for it.
    const Case cases[] = {
        {QColor(255, 255, 255), QColor(0, 0, 0)},
        {QColor(0, 0, 128), QColor(255, 255, 127)},
        {QColor(128, 128, 128), QColor(127, 127, 127)},
    };
    open();
    for (const Case& c : cases) {
        window->applyEditorColour(c.background);
        for (QWidget* box : {static_cast<QWidget*>(editor()), static_cast<QWidget*>(englishBox()),
                             static_cast<QWidget*>(japaneseBox())}) {
            EXPECT_EQ(box->palette().color(QPalette::Base), c.background) << box->objectName().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Text), c.text) << box->objectName().toStdString();
        }
        EXPECT_EQ(window->editorColour(), c.background);
        // Without the focus the editor's selection is drawn in its own colours: hidden.
        EXPECT_EQ(editor()->palette().color(QPalette::Inactive, QPalette::Highlight), c.background);
        EXPECT_EQ(editor()->palette().color(QPalette::Inactive, QPalette::HighlightedText), c.text);
    }
}

TEST_F(MainWindowTest, ControlsTakeThePlacesOfTheLayout)
{
    open();
    EXPECT_EQ(window->size(), QSize(528, 382));
    // Equal smallest and largest sizes keep the learner from resizing the window, which the fixed
    // places below depend on.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    struct Place { QWidget* control; QRect geometry; };
    // geometry() is relative to the parent widget. The labels inside the two panels are therefore
    // checked apart from these, together with their parents.
    const Place places[] = {
        {endButton(), {430, 285, 75, 25}},  {editor(), {10, 30, 400, 230}},
        {englishBox(), {10, 336, 190, 24}},       {japaneseBox(), {220, 336, 190, 24}},
        {promptPanel(), {10, 280, 300, 30}},    {countPanel(), {10, 4, 399, 23}},
        {aboutButton(), {430, 230, 75, 25}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.control->geometry(), place.geometry) << place.control->objectName().toStdString();
    EXPECT_EQ(promptLabel()->parentWidget(), promptPanel());
    // In a panel at 10, 280 this puts the label at 26, 283 in the coordinates of the panel's
    // parent.
    EXPECT_EQ(promptLabel()->pos(), QPoint(16, 3));
    EXPECT_EQ(countLabel()->parentWidget(), countPanel());
    EXPECT_EQ(countLabel()->pos(), QPoint(220, 3));
    struct Font { QWidget* control; QString face; int pixelSize; };
    // family() returns the name that was asked for, not the font found for it, so these checks
    // hold on a system without the Japanese fonts too.
    const Font fonts[] = {
        {window.get(), u"ＭＳ ゴシック"_qs, 12},  {endButton(), u"ＭＳ ゴシック"_qs, 12},
        {editor(), u"ＭＳ ゴシック"_qs, 16},    {englishBox(), u"ＭＳ ゴシック"_qs, 16},
        {englishLabel(), u"ＭＳ ゴシック"_qs, 15}, {promptLabel(), u"ＭＳ Ｐ明朝"_qs, 19},
        {countLabel(), u"ＭＳ ゴシック"_qs, 13},
    };
    for (const Font& font : fonts) {
        EXPECT_EQ(font.control->font().family(), font.face) << font.control->objectName().toStdString();
        EXPECT_EQ(font.control->font().pixelSize(), font.pixelSize) << font.control->objectName().toStdString();
    }
    EXPECT_EQ(countLabel()->palette().color(QPalette::WindowText), yellow);
    EXPECT_EQ(editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Lets Tab leave the editor instead of entering a tab character; the walk through the controls
    // depends on it.
    EXPECT_TRUE(editor()->tabChangesFocus());
    // The input method is off where English is typed and on where Japanese is, so composing is
    // possible in japaneseBox without the learner having to switch.
    EXPECT_EQ(englishBox()->inputMethodQuery(Qt::ImEnabled).toBool(), false);
    EXPECT_EQ(japaneseBox()->inputMethodQuery(Qt::ImEnabled).toBool(), true);
}
}
