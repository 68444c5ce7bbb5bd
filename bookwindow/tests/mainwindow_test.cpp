// The main window driven like a learner does: keys to the focused widget, Japanese
// as input method commits.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "formats/error.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/windowframe.h"
#include "testsupport/filebytes.h"
#include "testsupport/mainwindowfixture.h"
#include "wordbook/wordbook.h"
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
const QColor yellow(255, 255, 0);
const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

QWidget* focused()
{
    return QApplication::focusWidget();
}

void typeText(const QString& text)
{
    QTest::keyClicks(focused(), text);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// Japanese text as the input method hands it over: a commit, no key events.
void commitText(const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

class MainWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override {}  // each test opens the window on its own word book file

    // A window whose files lie in a folder of its own; wordBookFile, when given, is
    // written as the word book file before the window is created.
    void open(const QByteArray& wordBookFile = {})
    {
        ASSERT_TRUE(folder.isValid());
        if (!wordBookFile.isNull()) {
            ASSERT_NO_FATAL_FAILURE(writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), wordBookFile));
        }
        openMainWindow([this](MainWindow& mainWindow) {
            session = std::make_unique<WordBookSession>(mainWindow.editor->document(), folder.filePath(QStringLiteral("mimi.ttk")),
                                                        folder.filePath(QStringLiteral("mimi.ini")));
            mainWindow.setSession(session.get());
            mainWindow.loadWordBook();
        });
    }

    QString lastLine() const
    {
        const WordBook book = window->wordBook();
        return book.count() > 0 ? book.line(book.count() - 1) : QString();
    }

    QString countLine() const { return window->countLabel->text(); }
    QColor promptColour() const { return window->promptLabel->palette().color(QPalette::WindowText); }

    std::unique_ptr<WordBookSession> session;
};

TEST_F(MainWindowTest, WholeGuidedEntryAppendsTheLineAndStartsOver)
{
    open("b_x\r\n");
    EXPECT_EQ(focused(), window->englishBox);
    EXPECT_EQ(window->promptLabel->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(window->undoButton->isEnabled());

    typeText(QStringLiteral("apple"));
    EXPECT_EQ(window->promptLabel->text(), askEnter);
    EXPECT_EQ(promptColour(), red);

    pressKey(Qt::Key_Return);
    EXPECT_EQ(focused(), window->japaneseBox);
    EXPECT_EQ(window->promptLabel->text(), askJapanese);
    EXPECT_EQ(promptColour(), lime);
    EXPECT_EQ(window->englishBox->text(), QStringLiteral("apple"));  // the Enter never reached englishBox

    commitText(QStringLiteral("りんご"));
    EXPECT_EQ(window->japaneseBox->text(), QStringLiteral("りんご"));
    EXPECT_EQ(window->promptLabel->text(), askEnter);
    EXPECT_EQ(window->wordBook().count(), 1);  // the confirming commit appends nothing

    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"b_x", "apple_りんご"}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(window->englishBox->text().isEmpty());
    EXPECT_TRUE(window->japaneseBox->text().isEmpty());
    EXPECT_EQ(focused(), window->englishBox);
    EXPECT_EQ(window->promptLabel->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_FALSE(window->undoButton->isEnabled());
}

TEST_F(MainWindowTest, EnterInJapAppendsWhateverTheBoxesHold)
{
    struct Case { QString english; QString japanese; QString line; };
    const Case cases[] = {
        {"", "", "_"},
        {"", "りんご", "_りんご"},
        {"apple", "", "apple_"},
        {"to_go", "行く", "to_go_行く"},
        {" run ", " 走る ", " run _ 走る "},
    };
    open();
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
        EXPECT_EQ(focused(), window->englishBox);
    }
}

TEST_F(MainWindowTest, AFailedAppendSkipsEveryLaterStep)
{
    // An editor that keeps two lines at most drops the first line as the third comes
    // in: the append does not land whole, and the handler stops there.
    open("a_x\r\nb_y\r\n");
    window->editor->setMaximumBlockCount(2);
    typeText(QStringLiteral("c"));
    pressKey(Qt::Key_Return);
    commitText(QStringLiteral("し"));
    ASSERT_EQ(focused(), window->japaneseBox);
    window->undoButton->setEnabled(true);
    window->editor->verticalScrollBar()->setValue(0);
    window->editor->moveCursor(QTextCursor::Start);

    EXPECT_THROW(window->appendEntry(), Error);
    EXPECT_EQ(window->englishBox->text(), QStringLiteral("c"));
    EXPECT_EQ(window->japaneseBox->text(), QStringLiteral("し"));
    EXPECT_EQ(focused(), window->japaneseBox);
    EXPECT_EQ(window->promptLabel->text(), askEnter);
    EXPECT_TRUE(window->undoButton->isEnabled());
    EXPECT_EQ(window->editor->textCursor().position(), 0);
}

TEST_F(MainWindowTest, StartWithoutWordBookFileShowsThePromptAndZero)
{
    open();
    EXPECT_EQ(window->promptLabel->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　0 語"));
    EXPECT_FALSE(window->listBox->isVisible());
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
    QInputMethodEvent preedit(QStringLiteral("りんご"), {});
    QApplication::sendEvent(focused(), &preedit);
    commitText(QStringLiteral("林檎"));  // the input method took the confirming Enter
    EXPECT_EQ(window->wordBook().count(), 0);
    EXPECT_EQ(window->japaneseBox->text(), QStringLiteral("林檎"));
    EXPECT_EQ(focused(), window->japaneseBox);

    pressKey(Qt::Key_Return);  // the learner's own Enter
    EXPECT_EQ(window->wordBook().lines(), QStringList({"_林檎"}));
}

TEST_F(MainWindowTest, CountFollowsDirectEditsInTheEditor)
{
    struct Step { Qt::Key key; QString text; int count; };
    const Step steps[] = {
        {Qt::Key_unknown, "a", 1},
        {Qt::Key_Return, "", 1},  // a final line break starts no line
        {Qt::Key_unknown, "b", 2},
        {Qt::Key_Backspace, "", 1},
        {Qt::Key_Backspace, "", 1},  // the break itself: "a" again
        {Qt::Key_Return, "", 1},
        {Qt::Key_Return, "", 2},  // an empty line is a line
    };
    open();
    window->editor->setFocus();
    for (const Step& step : steps) {
        if (step.key == Qt::Key_unknown)
            typeText(step.text);
        else
            pressKey(step.key);
        EXPECT_EQ(countLine(), QStringLiteral("登録数　%1 語").arg(step.count)) << window->editor->toPlainText().toStdString();
        EXPECT_TRUE(window->undoButton->isEnabled());
    }
}

TEST_F(MainWindowTest, ShiftEnterAndPastedLineSeparatorsEndLinesInTheEditor)
{
    open();
    window->editor->setFocus();
    typeText(QStringLiteral("a_x"));
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    typeText(QStringLiteral("b_y"));
    window->editor->moveCursor(QTextCursor::End);
    pressKey(Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("c_z") + QChar(QChar::LineSeparator) + QStringLiteral("d_w"));
    window->editor->paste();

    EXPECT_EQ(window->wordBook().lines(),
              (QStringList{QStringLiteral("a_x"), QStringLiteral("b_y"), QStringLiteral("c_z"), QStringLiteral("d_w")}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　4 語"));
}

TEST_F(MainWindowTest, UndoTakesBackTheLastEditAndDisablesItself)
{
    open("a_x\r\n");
    window->editor->setFocus();
    window->editor->moveCursor(QTextCursor::End);
    typeText(QStringLiteral("b_y"));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    ASSERT_TRUE(window->undoButton->isEnabled());

    QTest::mouseClick(window->undoButton, Qt::LeftButton);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"a_x"}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(window->undoButton->isEnabled());
    // The focus the click gave the button goes back to the editor, not on to 背景色.
    EXPECT_EQ(focused(), window->editor);

    // Nothing more to undo: the loaded word book stays, the button only greys.
    // Enter presses a focused button as Space does.
    window->undoButton->setEnabled(true);
    window->undoButton->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"a_x"}));
    EXPECT_FALSE(window->undoButton->isEnabled());
    EXPECT_EQ(focused(), window->editor);
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrderAndWraps)
{
    open();
    const QList<QWidget*> order = {window->endButton, window->editor, window->englishBox, window->japaneseBox,
                                   window->testButton, window->findReplaceButton, window->undoButton,
                                   window->colourButton, window->helpButton, window->aboutButton};
    window->undoButton->setEnabled(true);  // a disabled button takes no focus
    window->endButton->setFocus();
    for (int step = 1; step <= order.size(); ++step) {
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), order[step % order.size()]) << "step " << step;
    }
    EXPECT_EQ(focused(), window->endButton);  // Tab from aboutButton wrapped
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), window->aboutButton);
}

TEST_F(MainWindowTest, AfterAnAppendTheCaretIsAtTheStartOfTheLastLineInView)
{
    // A loaded word book ends with a line break: the last line is the empty one after
    // the entry. Text typed into the editor may not: the last line is the entry.
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "loaded");
        QByteArray file;
        for (int i = 0; i < 100; ++i)
            file += "word" + QByteArray::number(i) + "_x\r\n";
        open(file);
        if (typed) {
            window->editor->setFocus();
            window->editor->moveCursor(QTextCursor::End);
            pressKey(Qt::Key_Backspace);
        }
        window->editor->moveCursor(QTextCursor::Start);  // wherever the caret was
        window->editor->verticalScrollBar()->setValue(0);
        window->englishBox->setFocus();
        typeText(QStringLiteral("last"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);

        const QTextCursor caret = window->editor->textCursor();
        QTextDocument* document = window->editor->document();
        EXPECT_FALSE(caret.hasSelection());
        EXPECT_EQ(caret.block(), document->lastBlock());
        EXPECT_EQ(caret.positionInBlock(), 0);
        EXPECT_EQ(caret.block().text(), typed ? QStringLiteral("last_") : QString());
        EXPECT_EQ(lastLine(), QStringLiteral("last_"));
        EXPECT_TRUE(window->editor->viewport()->rect().contains(window->editor->cursorRect()));
        EXPECT_GT(window->editor->verticalScrollBar()->value(), 0);
        window.reset();
        session.reset();
        QFile::remove(folder.filePath(QStringLiteral("mimi.ttk")));
    }
}

TEST_F(MainWindowTest, ShowingAgainDisablesUndoAndFocusesEngKeepingPromptAndCount)
{
    open("a_x\r\n");
    window->japaneseBox->setFocus();
    typeText(QStringLiteral("abc"));
    window->editor->setFocus();
    typeText(QStringLiteral("z"));
    ASSERT_TRUE(window->undoButton->isEnabled());
    window->hide();
    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(window->undoButton->isEnabled());
    EXPECT_EQ(focused(), window->englishBox);
    EXPECT_EQ(window->promptLabel->text(), askEnter);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
}

TEST_F(MainWindowTest, ShowingAgainSelectsWhatEngHolds)
{
    // The learner typed into englishBox, then left for a test by a click on テスト (the
    // button took the focus); back in the window, englishBox has the focus with its text
    // selected, as whenever it is sent the focus.
    struct Case { QString typed; QString selected; };
    const Case cases[] = {{"apple", "apple"}, {"", ""}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->englishBox->setFocus();
        window->englishBox->clear();
        typeText(c.typed);
        QTest::mouseClick(window->testButton, Qt::LeftButton);
        ASSERT_EQ(focused(), window->testButton);
        window->hide();
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(focused(), window->englishBox);
        EXPECT_EQ(window->englishBox->selectedText(), c.selected);
        EXPECT_EQ(window->englishBox->text(), c.typed);
    }
}

TEST_F(MainWindowTest, StaysUsableWhileTheFindDialogAndTheHelpAreOpen)
{
    open("a_x\r\n");
    QTest::mouseClick(window->findReplaceButton, Qt::LeftButton);
    QTest::mouseClick(window->helpButton, Qt::LeftButton);
    QWidget* findDialog = window->findReplaceDialog;
    ASSERT_TRUE(findDialog->isVisible());
    ASSERT_TRUE(window->helpViewer()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->englishBox->setFocus();
    typeText(QStringLiteral("book"));
    pressKey(Qt::Key_Return);
    commitText(QStringLiteral("本"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"a_x", "book_本"}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(findDialog->isVisible());
    EXPECT_TRUE(window->helpViewer()->isVisible());
}

TEST_F(MainWindowTest, ScreenReadersHearTheVisibleTextsAndWhatEachBoxIsFor)
{
    open();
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
    const Box boxes[] = {{window->editor, "単語帳"}, {window->englishBox, "英語"}, {window->japaneseBox, "日本語"}};
    for (const Box& box : boxes)
        EXPECT_EQ(spoken(box.box), box.name) << box.box->objectName().toStdString();
}

TEST_F(MainWindowTest, EditorColourRuleColoursEditorAndBoxes)
{
    struct Case { QColor background; QColor text; };
    const Case cases[] = {
        {QColor(255, 255, 255), QColor(0, 0, 0)},
        {QColor(0, 0, 128), QColor(255, 255, 127)},
        {QColor(128, 128, 128), QColor(127, 127, 127)},
    };
    open();
    for (const Case& c : cases) {
        window->applyEditorColour(c.background);
        for (QWidget* box : {static_cast<QWidget*>(window->editor), static_cast<QWidget*>(window->englishBox),
                             static_cast<QWidget*>(window->japaneseBox)}) {
            EXPECT_EQ(box->palette().color(QPalette::Base), c.background) << box->objectName().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Text), c.text) << box->objectName().toStdString();
        }
        EXPECT_EQ(window->editorColour(), c.background);
        // Without the focus the editor's selection is drawn in its own colours: hidden.
        EXPECT_EQ(window->editor->palette().color(QPalette::Inactive, QPalette::Highlight), c.background);
        EXPECT_EQ(window->editor->palette().color(QPalette::Inactive, QPalette::HighlightedText), c.text);
    }
}

TEST_F(MainWindowTest, ControlsTakeThePlacesOfTheLayout)
{
    open();
    EXPECT_EQ(window->size(), QSize(528, 382));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    struct Place { QWidget* control; QRect geometry; };
    const Place places[] = {
        {window->endButton, {430, 285, 75, 25}},  {window->editor, {10, 30, 400, 230}},
        {window->englishBox, {10, 336, 190, 24}},       {window->japaneseBox, {220, 336, 190, 24}},
        {window->promptPanel, {10, 280, 300, 30}},    {window->countPanel, {10, 4, 399, 23}},
        {window->aboutButton, {430, 230, 75, 25}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.control->geometry(), place.geometry) << place.control->objectName().toStdString();
    EXPECT_EQ(window->promptLabel->parentWidget(), window->promptPanel);
    EXPECT_EQ(window->promptLabel->pos(), QPoint(16, 3));
    EXPECT_EQ(window->countLabel->parentWidget(), window->countPanel);
    EXPECT_EQ(window->countLabel->pos(), QPoint(220, 3));
    struct Font { QWidget* control; QString face; int pixelSize; };
    const Font fonts[] = {
        {window.get(), "ＭＳ ゴシック", 12},  {window->endButton, "ＭＳ ゴシック", 12},
        {window->editor, "ＭＳ ゴシック", 16},    {window->englishBox, "ＭＳ ゴシック", 16},
        {window->englishLabel, "ＭＳ ゴシック", 15}, {window->promptLabel, "ＭＳ Ｐ明朝", 19},
        {window->countLabel, "ＭＳ ゴシック", 13},
    };
    for (const Font& font : fonts) {
        EXPECT_EQ(font.control->font().family(), font.face) << font.control->objectName().toStdString();
        EXPECT_EQ(font.control->font().pixelSize(), font.pixelSize) << font.control->objectName().toStdString();
    }
    EXPECT_EQ(window->countLabel->palette().color(QPalette::WindowText), yellow);
    EXPECT_EQ(window->editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(window->editor->tabChangesFocus());
    EXPECT_EQ(window->englishBox->inputMethodQuery(Qt::ImEnabled).toBool(), false);
    EXPECT_EQ(window->japaneseBox->inputMethodQuery(Qt::ImEnabled).toBool(), true);
}
}
