// The main window driven like a learner does: keys to the focused widget, Japanese
// as input method commits.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/tdform2.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/windowframe.h"
#include "store/error.h"
#include "store/wordbook.h"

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

class MainWindowTest : public testing::Test
{
protected:
    // A window whose files lie in a folder of its own; wordBookFile, when given, is
    // written as the word book file before the window is created.
    void open(const QByteArray& wordBookFile = {})
    {
        ASSERT_TRUE(folder.isValid());
        if (!wordBookFile.isNull()) {
            QFile file(folder.filePath(QStringLiteral("mimi.ttk")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(wordBookFile);
        }
        window = std::make_unique<TDForm2>(folder.filePath(QStringLiteral("mimi")));
        window->FormCreate();
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString lastLine() const
    {
        const WordBook book = window->wordBook();
        return book.count() > 0 ? book.line(book.count() - 1) : QString();
    }

    QString countLine() const { return window->Label4->text(); }
    QColor promptColour() const { return window->L1->palette().color(QPalette::WindowText); }

    QTemporaryDir folder;
    std::unique_ptr<TDForm2> window;
};

TEST_F(MainWindowTest, WholeGuidedEntryAppendsTheLineAndStartsOver)
{
    open("b_x\r\n");
    EXPECT_EQ(focused(), window->Eng);
    EXPECT_EQ(window->L1->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(window->UndoButton->isEnabled());

    typeText(QStringLiteral("apple"));
    EXPECT_EQ(window->L1->text(), askEnter);
    EXPECT_EQ(promptColour(), red);

    pressKey(Qt::Key_Return);
    EXPECT_EQ(focused(), window->Jap);
    EXPECT_EQ(window->L1->text(), askJapanese);
    EXPECT_EQ(promptColour(), lime);
    EXPECT_EQ(window->Eng->text(), QStringLiteral("apple"));  // the Enter never reached Eng

    commitText(QStringLiteral("りんご"));
    EXPECT_EQ(window->Jap->text(), QStringLiteral("りんご"));
    EXPECT_EQ(window->L1->text(), askEnter);
    EXPECT_EQ(window->wordBook().count(), 1);  // the confirming commit appends nothing

    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"b_x", "apple_りんご"}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(window->Eng->text().isEmpty());
    EXPECT_TRUE(window->Jap->text().isEmpty());
    EXPECT_EQ(focused(), window->Eng);
    EXPECT_EQ(window->L1->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_FALSE(window->UndoButton->isEnabled());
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
        EXPECT_EQ(focused(), window->Eng);
    }
}

TEST_F(MainWindowTest, AFailedAppendSkipsEveryLaterStep)
{
    // An editor that keeps two lines at most drops the first line as the third comes
    // in: the append does not land whole, and the handler stops there.
    open("a_x\r\nb_y\r\n");
    window->M1->setMaximumBlockCount(2);
    typeText(QStringLiteral("c"));
    pressKey(Qt::Key_Return);
    commitText(QStringLiteral("し"));
    ASSERT_EQ(focused(), window->Jap);
    window->UndoButton->setEnabled(true);
    window->M1->verticalScrollBar()->setValue(0);
    window->M1->moveCursor(QTextCursor::Start);

    EXPECT_THROW(window->JapKeyPress(), Error);
    EXPECT_EQ(window->Eng->text(), QStringLiteral("c"));
    EXPECT_EQ(window->Jap->text(), QStringLiteral("し"));
    EXPECT_EQ(focused(), window->Jap);
    EXPECT_EQ(window->L1->text(), askEnter);
    EXPECT_TRUE(window->UndoButton->isEnabled());
    EXPECT_EQ(window->M1->textCursor().position(), 0);
}

TEST_F(MainWindowTest, StartWithoutWordBookFileShowsThePromptAndZero)
{
    open();
    EXPECT_EQ(window->L1->text(), askEnglish);
    EXPECT_EQ(promptColour(), yellow);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　0 語"));
    EXPECT_FALSE(window->LB1->isVisible());
    // Nothing of the designed texts "L1", "Label4" or "Panel1" shows.
    for (const QLabel* label : window->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().startsWith(QStringLiteral("L1")) || label->text().startsWith(QStringLiteral("Label"))
                     || label->text().startsWith(QStringLiteral("Panel")))
            << label->text().toStdString();
}

TEST_F(MainWindowTest, CompositionConfirmedWithEnterAppendsNothing)
{
    open();
    pressKey(Qt::Key_Return);  // to Jap
    QInputMethodEvent preedit(QStringLiteral("りんご"), {});
    QApplication::sendEvent(focused(), &preedit);
    commitText(QStringLiteral("林檎"));  // the input method took the confirming Enter
    EXPECT_EQ(window->wordBook().count(), 0);
    EXPECT_EQ(window->Jap->text(), QStringLiteral("林檎"));
    EXPECT_EQ(focused(), window->Jap);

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
    window->M1->setFocus();
    for (const Step& step : steps) {
        if (step.key == Qt::Key_unknown)
            typeText(step.text);
        else
            pressKey(step.key);
        EXPECT_EQ(countLine(), QStringLiteral("登録数　%1 語").arg(step.count)) << window->M1->toPlainText().toStdString();
        EXPECT_TRUE(window->UndoButton->isEnabled());
    }
}

TEST_F(MainWindowTest, ShiftEnterAndPastedLineSeparatorsEndLinesInTheEditor)
{
    open();
    window->M1->setFocus();
    typeText(QStringLiteral("a_x"));
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    typeText(QStringLiteral("b_y"));
    window->M1->moveCursor(QTextCursor::End);
    pressKey(Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("c_z") + QChar(QChar::LineSeparator) + QStringLiteral("d_w"));
    window->M1->paste();

    EXPECT_EQ(window->wordBook().lines(),
              (QStringList{QStringLiteral("a_x"), QStringLiteral("b_y"), QStringLiteral("c_z"), QStringLiteral("d_w")}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　4 語"));
}

TEST_F(MainWindowTest, UndoTakesBackTheLastEditAndDisablesItself)
{
    open("a_x\r\n");
    window->M1->setFocus();
    window->M1->moveCursor(QTextCursor::End);
    typeText(QStringLiteral("b_y"));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　2 語"));
    ASSERT_TRUE(window->UndoButton->isEnabled());

    QTest::mouseClick(window->UndoButton, Qt::LeftButton);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"a_x"}));
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
    EXPECT_FALSE(window->UndoButton->isEnabled());
    // The focus the click gave the button goes back to the editor, not on to 背景色.
    EXPECT_EQ(focused(), window->M1);

    // Nothing more to undo: the loaded word book stays, the button only greys.
    // Enter presses a focused button as Space does.
    window->UndoButton->setEnabled(true);
    window->UndoButton->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), QStringList({"a_x"}));
    EXPECT_FALSE(window->UndoButton->isEnabled());
    EXPECT_EQ(focused(), window->M1);
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrderAndWraps)
{
    open();
    const QList<QWidget*> order = {window->OKButton, window->M1, window->Eng, window->Jap,
                                   window->TestButton, window->ReplaceButton1, window->UndoButton,
                                   window->BackColorButton, window->HelpButton, window->AboutButton};
    window->UndoButton->setEnabled(true);  // a disabled button takes no focus
    window->OKButton->setFocus();
    for (int step = 1; step <= order.size(); ++step) {
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), order[step % order.size()]) << "step " << step;
    }
    EXPECT_EQ(focused(), window->OKButton);  // Tab from AboutButton wrapped
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), window->AboutButton);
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
            window->M1->setFocus();
            window->M1->moveCursor(QTextCursor::End);
            pressKey(Qt::Key_Backspace);
        }
        window->M1->moveCursor(QTextCursor::Start);  // wherever the caret was
        window->M1->verticalScrollBar()->setValue(0);
        window->Eng->setFocus();
        typeText(QStringLiteral("last"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);

        const QTextCursor caret = window->M1->textCursor();
        QTextDocument* document = window->M1->document();
        EXPECT_FALSE(caret.hasSelection());
        EXPECT_EQ(caret.block(), document->lastBlock());
        EXPECT_EQ(caret.positionInBlock(), 0);
        EXPECT_EQ(caret.block().text(), typed ? QStringLiteral("last_") : QString());
        EXPECT_EQ(lastLine(), QStringLiteral("last_"));
        EXPECT_TRUE(window->M1->viewport()->rect().contains(window->M1->cursorRect()));
        EXPECT_GT(window->M1->verticalScrollBar()->value(), 0);
        window.reset();
        QFile::remove(folder.filePath(QStringLiteral("mimi.ttk")));
    }
}

TEST_F(MainWindowTest, ShowingAgainDisablesUndoAndFocusesEngKeepingPromptAndCount)
{
    open("a_x\r\n");
    window->Jap->setFocus();
    typeText(QStringLiteral("abc"));
    window->M1->setFocus();
    typeText(QStringLiteral("z"));
    ASSERT_TRUE(window->UndoButton->isEnabled());
    window->hide();
    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(window->UndoButton->isEnabled());
    EXPECT_EQ(focused(), window->Eng);
    EXPECT_EQ(window->L1->text(), askEnter);
    EXPECT_EQ(countLine(), QStringLiteral("登録数　1 語"));
}

TEST_F(MainWindowTest, ShowingAgainSelectsWhatEngHolds)
{
    // The learner typed into Eng, then left for a test by a click on テスト (the
    // button took the focus); back in the window, Eng has the focus with its text
    // selected, as whenever it is sent the focus.
    struct Case { QString typed; QString selected; };
    const Case cases[] = {{"apple", "apple"}, {"", ""}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window->Eng->setFocus();
        window->Eng->clear();
        typeText(c.typed);
        QTest::mouseClick(window->TestButton, Qt::LeftButton);
        ASSERT_EQ(focused(), window->TestButton);
        window->hide();
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(focused(), window->Eng);
        EXPECT_EQ(window->Eng->selectedText(), c.selected);
        EXPECT_EQ(window->Eng->text(), c.typed);
    }
}

TEST_F(MainWindowTest, StaysUsableWhileTheFindDialogAndTheHelpAreOpen)
{
    open("a_x\r\n");
    QTest::mouseClick(window->ReplaceButton1, Qt::LeftButton);
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    QWidget* findDialog = window->ReplaceDialog1;
    ASSERT_TRUE(findDialog->isVisible());
    ASSERT_TRUE(window->helpViewer()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    showWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Eng->setFocus();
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
    EXPECT_EQ(labels, 5);  // Label2, Label3, L1, Label4 and the caption of Panel2
    struct Box { QWidget* box; QString name; };
    const Box boxes[] = {{window->M1, "単語帳"}, {window->Eng, "英語"}, {window->Jap, "日本語"}};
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
        for (QWidget* box : {static_cast<QWidget*>(window->M1), static_cast<QWidget*>(window->Eng),
                             static_cast<QWidget*>(window->Jap)}) {
            EXPECT_EQ(box->palette().color(QPalette::Base), c.background) << box->objectName().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Text), c.text) << box->objectName().toStdString();
        }
        EXPECT_EQ(window->editorColour(), c.background);
        // Without the focus the editor's selection is drawn in its own colours: hidden.
        EXPECT_EQ(window->M1->palette().color(QPalette::Inactive, QPalette::Highlight), c.background);
        EXPECT_EQ(window->M1->palette().color(QPalette::Inactive, QPalette::HighlightedText), c.text);
    }
}

TEST_F(MainWindowTest, ControlsTakeThePlacesOfTheLayout)
{
    open();
    EXPECT_EQ(window->size(), QSize(528, 382));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    struct Place { QWidget* control; QRect geometry; };
    const Place places[] = {
        {window->OKButton, {430, 285, 75, 25}},  {window->M1, {10, 30, 400, 230}},
        {window->Eng, {10, 336, 190, 24}},       {window->Jap, {220, 336, 190, 24}},
        {window->Panel1, {10, 280, 300, 30}},    {window->Panel2, {10, 4, 399, 23}},
        {window->AboutButton, {430, 230, 75, 25}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.control->geometry(), place.geometry) << place.control->objectName().toStdString();
    EXPECT_EQ(window->L1->parentWidget(), window->Panel1);
    EXPECT_EQ(window->L1->pos(), QPoint(16, 3));
    EXPECT_EQ(window->Label4->parentWidget(), window->Panel2);
    EXPECT_EQ(window->Label4->pos(), QPoint(220, 3));
    struct Font { QWidget* control; QString face; int pixelSize; };
    const Font fonts[] = {
        {window.get(), "ＭＳ ゴシック", 12},  {window->OKButton, "ＭＳ ゴシック", 12},
        {window->M1, "ＭＳ ゴシック", 16},    {window->Eng, "ＭＳ ゴシック", 16},
        {window->Label2, "ＭＳ ゴシック", 15}, {window->L1, "ＭＳ Ｐ明朝", 19},
        {window->Label4, "ＭＳ ゴシック", 13},
    };
    for (const Font& font : fonts) {
        EXPECT_EQ(font.control->font().family(), font.face) << font.control->objectName().toStdString();
        EXPECT_EQ(font.control->font().pixelSize(), font.pixelSize) << font.control->objectName().toStdString();
    }
    EXPECT_EQ(window->Label4->palette().color(QPalette::WindowText), yellow);
    EXPECT_EQ(window->M1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(window->M1->tabChangesFocus());
    EXPECT_EQ(window->Eng->inputMethodQuery(Qt::ImEnabled).toBool(), false);
    EXPECT_EQ(window->Jap->inputMethodQuery(Qt::ImEnabled).toBool(), true);
}
}
