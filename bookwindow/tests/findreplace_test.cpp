// Find and replace driven through the main window's buttons and the dialog's,
// with the message boxes answered as they come.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/keys.h"
#include "testsupport/mainwindowfixture.h"
#include "testsupport/widgets.h"
#include "testsupport/modalanswerer.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {
// What Find next and Replace report when no match is left after the caret. Tests compare it whole,
// so the spaces around the searched text and the blank lines count.
QString notFoundAfter(const QString& find)
{
    return QStringLiteral("ここから後の単語には、\n\n『 ") + find + QStringLiteral(" 』\n\nは、見つかりません！");
}

// What Replace all reports when it has replaced nothing, worded for the whole word book.
QString notFoundInBook(const QString& find)
{
    return QStringLiteral("この単語帳から　\n\n『 ") + find + QStringLiteral(" 』\n\nは、発見されませんでした！");
}

QString replaced(int count, const QString& find, const QString& replace)
{
    return QString::number(count) + QStringLiteral("  箇所の  『 ") + find + QStringLiteral(" 』 を、\n\n 『 ")
        + replace + QStringLiteral(" 』 に、置き換えました。");
}

// Drives the dialog against the main window's editor. Tests read the outcome from the editor's
// text and cursor, so positions are counted in characters from 0, with each line break as one.
class FindReplaceTest : public MainWindowFixture
{
protected:
    // The word book's text, with "\n" between lines, and the dialog opened on it.
    void open(const QString& text, const QString& find, const QString& replace = {})
    {
        // The text goes in first, because the click on the button puts the caret at the top and
        // makes the next search start there. With the dialog already open the same click only
        // resets the search, which lets the table tests call this once for each case.
        editor()->setPlainText(text);
        findReplaceButton()->click();
        dialog()->setFindText(find);
        dialog()->setReplaceText(replace);
    }

    FindReplaceDialog* dialog() const { return findReplaceDialog(); }
    QLineEdit* findEdit() const { return widget<QLineEdit>(*dialog(), u"findEdit"); }
    QLineEdit* replaceEdit() const { return widget<QLineEdit>(*dialog(), u"replaceEdit"); }
    QPushButton* findNextButton() const { return widget<QPushButton>(*dialog(), u"findNextButton"); }
    QPushButton* replaceButton() const { return widget<QPushButton>(*dialog(), u"replaceButton"); }
    QPushButton* replaceAllButton() const { return widget<QPushButton>(*dialog(), u"replaceAllButton"); }
    QPushButton* cancelButton() const { return widget<QPushButton>(*dialog(), u"cancelButton"); }
    QString text() const { return editor()->toPlainText(); }
    // With nothing selected this is the caret's position, so tests check selected() as well to
    // tell a match from a bare caret.
    int selectionStart() const { return editor()->textCursor().selectionStart(); }
    QString selected() const { return editor()->textCursor().selectedText(); }

    // Anchors the selection at start and leaves the caret at its end. A length of 0 just places
    // the caret.
    void select(int start, int length)
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }

    // Sends a mouse press and release through the event system, unlike QPushButton::click(), which
    // runs the handler directly.
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

};

TEST_F(FindReplaceTest, OpeningPlacesTheDialogBesideTheEditorAndStartsAtTheTop)
{
    open(QStringLiteral("cat_猫\ndog_犬\ncat"), QStringLiteral("cat"));
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->pos(), QPoint(110, 30));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("置換"));

    // The caret in the middle, nothing selected: the search still starts at the top.
    select(8, 0);
    // The caret stands inside "dog". A search from there would find the last "cat" at 12, so a
    // match at 0 shows that the first search after opening ignores the caret.
    click(findNextButton());
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(selected(), QStringLiteral("cat"));

    // A second click while open: brought to the front where the learner left it,
    // and the next search starts at the top again.
    click(findNextButton());
    // Two lines of 5 characters and their line breaks come first: 5 + 1 + 5 + 1 = 12.
    EXPECT_EQ(selectionStart(), 12);
    dialog()->move(300, 200);
    findReplaceButton()->click();
    // An open dialog is not moved back to its opening place; only a closed one is.
    EXPECT_EQ(dialog()->pos(), QPoint(300, 200));
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    EXPECT_EQ(editor()->textCursor().position(), 0);
    click(findNextButton());
    EXPECT_EQ(selectionStart(), 0);
}

// The dialog belongs to the main window: the window system keeps it above the main
// window (transient for it) while both are shown, and it goes with the main window.
// Its frame's top-left is at (110, 30) at every opening.
TEST_F(FindReplaceTest, TheDialogIsOwnedByTheMainWindowAndPlacedByItsFrame)
{
    open(QStringLiteral("apple"), QStringLiteral("app"));
    // The frame's size is known only once the platform has shown the window, so the frame checks
    // have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog()));
    EXPECT_EQ(dialog()->parentWidget(), window.get());
    EXPECT_TRUE(dialog()->isWindow());
    ASSERT_NE(dialog()->windowHandle(), nullptr);
    // Parent and transient parent are checked apart: the first ties the dialog's life to the main
    // window, the second is what the window system goes by when it stacks them.
    EXPECT_EQ(dialog()->windowHandle()->transientParent(), window->windowHandle());
    // The loop's end closes and reopens the dialog, so the second round checks the place of a
    // reopened one.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(dialog()->frameGeometry().topLeft(), QPoint(110, 30));
        // The client area must lie elsewhere than the frame. If both were at (110, 30) there would
        // be no frame, and the check above couldn't tell which of them was placed.
        EXPECT_NE(dialog()->geometry().topLeft(), QPoint(110, 30));
        click(cancelButton());
        ASSERT_FALSE(dialog()->isVisible());
        findReplaceButton()->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog()));
    }
}

TEST_F(FindReplaceTest, ClosingFocusesEngAndReopeningKeepsTextsAndPosition)
{
    open(QStringLiteral("apple"), QStringLiteral("app"), QStringLiteral("APP"));
    // Moved away first, so that the place found after reopening can't be simply where the dialog
    // was left.
    dialog()->move(300, 200);
    click(cancelButton());
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), englishBox());

    findReplaceButton()->click();
    EXPECT_TRUE(dialog()->isVisible());
    // The learner's move is forgotten on closing, while the two texts are kept.
    EXPECT_EQ(dialog()->pos(), QPoint(110, 30));
    EXPECT_EQ(dialog()->findText(), QStringLiteral("app"));
    EXPECT_EQ(dialog()->replaceText(), QStringLiteral("APP"));
}

TEST_F(FindReplaceTest, CtrlFOpensAsTheButtonAndEscapeClosesAsCancel)
{
    editor()->setPlainText(QStringLiteral("apple"));
    // The dialog exists before its first opening, so its text can be set while it is hidden.
    dialog()->setFindText(QStringLiteral("app"));
    // Two kinds of text box and a button: the shortcut must work whichever of them has the focus,
    // and a text box must not use up the key itself.
    QWidget* const from[] = {editor(), englishBox(), japaneseBox(), testButton()};
    for (QWidget* focus : from) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // Each round ends by closing the dialog, and the main window becomes active again only
        // after a while. Until then setFocus() gives no widget the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focus->setFocus();
        ASSERT_TRUE(waitForFocus(focus));
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(dialog()->isVisible());
        EXPECT_EQ(dialog()->pos(), QPoint(110, 30));
        EXPECT_TRUE(waitForFocus(findEdit()));
        // The old text is selected, so that typing replaces it.
        EXPECT_EQ(findEdit()->selectedText(), QStringLiteral("app"));
        EXPECT_EQ(editor()->textCursor().position(), 0);

        // Escape from the replace text, as Cancel: closed, the focus back in englishBox.
        replaceEdit()->setFocus();
        QTest::keyClick(replaceEdit(), Qt::Key_Escape);
        EXPECT_FALSE(dialog()->isVisible());
        EXPECT_TRUE(waitForFocus(englishBox()));
        EXPECT_EQ(dialog()->findText(), QStringLiteral("app"));
    }

    // Escape from a button closes it too; a plain F does nothing in the window.
    findReplaceButton()->click();
    findNextButton()->setFocus();
    QTest::keyClick(findNextButton(), Qt::Key_Escape);
    EXPECT_FALSE(dialog()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Sent to a button because a text box would take a plain F as typing.
    QTest::keyClick(testButton(), Qt::Key_F);
    EXPECT_FALSE(dialog()->isVisible());
}

TEST_F(FindReplaceTest, FindNextWalksThroughTheMatchesThenReportsAndStartsOver)
{
    open(QStringLiteral("cat dog\ncatalog\nbobcat"), QStringLiteral("cat"));
    // Must exist before a click that raises a message: the box blocks inside that click until it
    // is answered.
    MessageBoxAnswerer answer;
    // "cat dog" and its line break take 8 characters, so "catalog" starts at 8. Its 7 and a line
    // break lead to 16, and "cat" in "bobcat" is 3 further on, at 19.
    const int expectedStarts[] = {0, 8, 19};
    for (int start : expectedStarts) {
        click(findNextButton());
        EXPECT_EQ(selectionStart(), start);
        EXPECT_EQ(selected(), QStringLiteral("cat"));
        // The editor is where the focus goes back to in the main window.
        EXPECT_EQ(window->focusWidget(), editor());
    }
    EXPECT_TRUE(answer.boxes.empty());

    click(findNextButton());
    ASSERT_EQ(answer.boxes.size(), 1u);
    EXPECT_EQ(answer.boxes[0].text, notFoundAfter(QStringLiteral("cat")));
    EXPECT_EQ(answer.boxes[0].caption, QStringLiteral("ミミズク帳"));
    EXPECT_EQ(answer.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    // The report also puts the caret back at the top, so the next click finds the match at 0 and
    // raises no second message.
    EXPECT_EQ(editor()->textCursor().position(), 0);

    click(findNextButton());
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(answer.boxes.size(), 1u);
}

TEST_F(FindReplaceTest, LetterCaseMattersAndMatchesLieAnywhere)
{
    struct Case
    {
        QString text;
        QString find;
        int expectedStart;  // -1: the not-found message
    };
    // In the first case "Apple_林檎" and the line break take 9 characters, and the capitalised word
    // is passed over. "apple" begins at 4 in "pineapple"; ナップ begins at 12, after the 10
    // characters of "pineapple_" and パイ. The last case shows that half-width katakana doesn't
    // match full-width.
    const Case cases[] = {
        {QStringLiteral("Apple_林檎\napple_りんご"), QStringLiteral("apple"), 9},
        {QStringLiteral("Apple_林檎"), QStringLiteral("apple"), -1},
        {QStringLiteral("APPLE"), QStringLiteral("Apple"), -1},
        {QStringLiteral("pineapple_パイナップル"), QStringLiteral("apple"), 4},
        {QStringLiteral("pineapple_パイナップル"), QStringLiteral("ナップ"), 12},
        {QStringLiteral("ab_ｶﾀｶﾅ"), QStringLiteral("カタカナ"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.find.toStdString());
        open(c.text, c.find);
        // A new answerer for each case, so that its list of boxes starts empty.
        MessageBoxAnswerer answer;
        findNextButton()->click();
        if (c.expectedStart < 0) {
            EXPECT_EQ(answer.texts(), QStringList{notFoundAfter(c.find)});
            EXPECT_FALSE(editor()->textCursor().hasSelection());
        } else {
            EXPECT_TRUE(answer.boxes.empty());
            EXPECT_EQ(selectionStart(), c.expectedStart);
            EXPECT_EQ(selected(), c.find);
        }
    }
}

TEST_F(FindReplaceTest, ReplaceFirstSelectsThenReplacesTheSelectionAndSelectsTheNext)
{
    open(QStringLiteral("cat_猫\ncat_ねこ"), QStringLiteral("cat"), QStringLiteral("kitten"));
    MessageBoxAnswerer answer;
    // With nothing selected, Replace only finds the first match and changes no text.
    click(replaceButton());
    EXPECT_EQ(text(), QStringLiteral("cat_猫\ncat_ねこ"));
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(selected(), QStringLiteral("cat"));

    click(replaceButton());
    EXPECT_EQ(text(), QStringLiteral("kitten_猫\ncat_ねこ"));
    // "kitten_猫" is 8 characters and the line break one more, so the next match starts at 9.
    EXPECT_EQ(selectionStart(), 9);
    EXPECT_EQ(selected(), QStringLiteral("cat"));

    // The last match: replaced, then the message; the caret stays after the insertion.
    click(replaceButton());
    EXPECT_EQ(text(), QStringLiteral("kitten_猫\nkitten_ねこ"));
    EXPECT_EQ(answer.texts(), QStringList{notFoundAfter(QStringLiteral("cat"))});
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    // The last "kitten" starts at 9 and is 6 long, so the caret ends at 15. Unlike Find next after
    // its report, Replace doesn't go back to the top.
    EXPECT_EQ(editor()->textCursor().position(), 15);
}

TEST_F(FindReplaceTest, ReplaceActsOnWhateverTheLearnerSelected)
{
    open(QStringLiteral("dog_犬 cat_猫"), QStringLiteral("cat"), QStringLiteral("CAT"));
    // The selection isn't the searched text, and Replace overwrites it all the same without
    // comparing the two.
    select(4, 1);  // 犬
    replaceButton()->click();
    EXPECT_EQ(text(), QStringLiteral("dog_CAT cat_猫"));
    // "dog_CAT " is 8 characters. The search goes on after the inserted text, and "CAT" wouldn't
    // match "cat" in any case.
    EXPECT_EQ(selectionStart(), 8);
    EXPECT_EQ(selected(), QStringLiteral("cat"));
}

TEST_F(FindReplaceTest, ReplaceAllFromTheSelectionToTheEnd)
{
    struct Case
    {
        const char* name;
        QString text;
        QString find;
        QString replace;
        // Each click selects one more match, so 2 leaves the second one selected and Replace all
        // starts with it.
        int findNextsFirst;  // Find next clicks before Replace all
        QString expectedText;
        int expectedCount;
        int expectedCaret;  // right after the last replacement
    };
    // Counts and carets are worked out on the new text. In the second case "ab c c", a line break
    // and "c c" are 6 + 1 + 3 = 10 characters, with 4 of the 5 replaced. In "aaa" the match at 0
    // uses two letters and leaves one, so the result is "ba", the count 1 and the caret 1. With an
    // empty replacement the caret stands where the last "cat" was: after "_ねこ" and the line break,
    // at 4.
    const Case cases[] = {
        {"every occurrence with nothing selected", QStringLiteral("x_1\ny x\nx"), QStringLiteral("x"),
         QStringLiteral("zz"), 0, QStringLiteral("zz_1\ny zz\nzz"), 3, 12},
        {"the 2nd of 5 selected leaves the 1st", QStringLiteral("ab ab ab\nab ab"), QStringLiteral("ab"),
         QStringLiteral("c"), 2, QStringLiteral("ab c c\nc c"), 4, 10},
        {"an overlapping occurrence is used up", QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b"), 0,
         QStringLiteral("ba"), 1, 1},
        {"a replacement holding the text is not searched again", QStringLiteral("a_b\nba"), QStringLiteral("a"),
         QStringLiteral("aa"), 0, QStringLiteral("aa_b\nbaa"), 2, 8},
        {"an empty replacement deletes", QStringLiteral("cat_ねこ\ncat_猫"), QStringLiteral("cat"), QString(), 0,
         QStringLiteral("_ねこ\n_猫"), 2, 4},
        {"Japanese find and replace texts", QStringLiteral("dog_犬\n犬小屋"), QStringLiteral("犬"),
         QStringLiteral("いぬ"), 0, QStringLiteral("dog_いぬ\nいぬ小屋"), 2, 9},
        {"texts that look like markup are reported as typed", QStringLiteral("take <b> look"),
         QStringLiteral("<b>"), QStringLiteral("&lt;a&gt;"), 0, QStringLiteral("take &lt;a&gt; look"), 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.text, c.find, c.replace);
        MessageBoxAnswerer answer;
        for (int i = 0; i < c.findNextsFirst; ++i)
            click(findNextButton());
        click(replaceAllButton());
        EXPECT_EQ(text(), c.expectedText);
        // Comparing the whole list also checks that there was one message and no more.
        EXPECT_EQ(answer.texts(), QStringList{replaced(c.expectedCount, c.find, c.replace)});
        EXPECT_FALSE(editor()->textCursor().hasSelection());
        EXPECT_EQ(editor()->textCursor().position(), c.expectedCaret);
    }
}

TEST_F(FindReplaceTest, ReplaceAllOfATextThatOccursNowhereChangesNothing)
{
    // Differs from "lemon" only in its capital, so nothing matches.
    open(QStringLiteral("apple_林檎\nlemon"), QStringLiteral("Lemon"), QStringLiteral("x"));
    select(6, 2);
    MessageBoxAnswerer answer;
    replaceAllButton()->click();
    EXPECT_EQ(answer.texts(), QStringList{notFoundInBook(QStringLiteral("Lemon"))});
    EXPECT_EQ(text(), QStringLiteral("apple_林檎\nlemon"));
    // The learner's selection is left as it was, whereas Find next clears it when it finds
    // nothing.
    EXPECT_EQ(selectionStart(), 6);
    EXPECT_EQ(selected(), QStringLiteral("林檎"));
}

TEST_F(FindReplaceTest, ReplaceAllUpdatesTheCountAndIsUndoneInOneStep)
{
    const QString original = QStringLiteral("a_1\nb_2\nlast");
    open(original, QStringLiteral("last"), QString());
    // Turned off by hand, because only then does finding it enabled later show that Replace all
    // turned it on.
    undoButton()->setEnabled(false);
    {
        MessageBoxAnswerer answer;
        replaceAllButton()->click();
        ASSERT_EQ(answer.texts().size(), 1);
    }
    // The last line emptied: the word book holds one line less.
    EXPECT_EQ(countLabel()->text(), QStringLiteral("登録数　2 語"));
    EXPECT_TRUE(undoButton()->isEnabled());

    // A single click has to bring back both the text and the count of 3.
    undoButton()->click();
    EXPECT_EQ(text(), original);
    EXPECT_EQ(countLabel()->text(), QStringLiteral("登録数　3 語"));
}

TEST_F(FindReplaceTest, WhileTheMainWindowIsHiddenTheFocusStaysPut)
{
    open(QStringLiteral("cat\ncat"), QStringLiteral("cat"), QStringLiteral("dog"));
    // The dialog is made the active window first, so that hiding the main window doesn't decide
    // which window has the keyboard.
    dialog()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog()));
    // In a window that isn't active this only sets which widget gets the focus later, and
    // window->focusWidget() reads just that.
    englishBox()->setFocus();
    window->hide();
    EXPECT_TRUE(dialog()->isVisible());

    click(findNextButton());
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(selected(), QStringLiteral("cat"));
    // The match is selected in the hidden editor, but the focus isn't moved there as it is when
    // the main window is shown.
    EXPECT_EQ(window->focusWidget(), englishBox());

    MessageBoxAnswerer answer;
    click(replaceAllButton());
    EXPECT_EQ(text(), QStringLiteral("dog\ndog"));
    EXPECT_EQ(window->focusWidget(), englishBox());

    click(cancelButton());
    EXPECT_FALSE(dialog()->isVisible());
    // Cancel must not bring the hidden main window back when it closes the dialog.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), englishBox());
}

TEST_F(FindReplaceTest, TextsAreCutAt255Cp932Bytes)
{
    struct Case
    {
        QString typed;
        QString kept;
    };
    // An ASCII letter takes 1 byte in CP932 and a kanji 2. So 127 kanji make 254 bytes, and one
    // more would make 256. In the third case 254 + 2 is too much, and the cut falls before 語; the
    // x after it goes too, although it alone would fit. In the fourth, 253 + 2 = 255 fits exactly
    // and only the x is lost.
    const Case cases[] = {
        {QString(300, u'a'), QString(255, u'a')},
        {QString(200, u'単'), QString(127, u'単')},
        {QString(254, u'a') + QStringLiteral("語x"), QString(254, u'a')},
        {QString(253, u'a') + QStringLiteral("語x"), QString(253, u'a') + QStringLiteral("語")},
    };
    open(QStringLiteral("text"), QString());
    for (const Case& c : cases) {
        // Text set by code is cut as well, not only text that is typed.
        findEdit()->setText(c.typed);
        EXPECT_EQ(dialog()->findText(), c.kept);
        replaceEdit()->setText(c.typed);
        EXPECT_EQ(dialog()->replaceText(), c.kept);
    }
}

TEST_F(FindReplaceTest, AMatchTakesTheFocusIntoTheEditorOfTheActiveMainWindow)
{
    // The editor shows its selection only while it has the focus: the match is seen
    // selected because the main window becomes the active one.
    struct Case
    {
        const char* name;
        // The button's object name, used to look it up in the dialog.
        const char16_t* button;
    };
    const Case cases[] = {
        {"find next", u"findNextButton"},
        {"replace", u"replaceButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("dog_犬\ncat_猫"), QStringLiteral("cat"), QStringLiteral("kitten"));
        // Made active first: otherwise the main window might have been the active one all along,
        // and the check after the click would prove nothing.
        dialog()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog()));
        englishBox()->setFocus();

        // open() leaves nothing selected, so Replace too only finds the match here, and both
        // buttons must end in the same state.
        click(widget<QPushButton>(*dialog(), c.button));
        EXPECT_EQ(selected(), QStringLiteral("cat"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(QApplication::focusWidget(), editor());
        EXPECT_TRUE(dialog()->isVisible());
    }
}

TEST_F(FindReplaceTest, MessagesAreCentredOnTheScreen)
{
    struct Case
    {
        const char* name;
        QString find;
        const char16_t* button;
    };
    const Case cases[] = {
        {"find next finds nothing", QStringLiteral("owl"), u"findNextButton"},
        {"replace all finds nothing", QStringLiteral("owl"), u"replaceAllButton"},
        {"replace all reports", QStringLiteral("cat"), u"replaceAllButton"},
    };
    // Two areas are used: the centre is that of the space free for windows, the rectangle is the
    // whole screen. The exact check goes by the whole screen; the looser one also needs the two
    // centres to be within 2 pixels of each other.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("cat_猫"), c.find, QStringLiteral("kitten"));
        std::vector<QPoint> centres;
        std::vector<QRect> frames;
        // The frame is read while the box is still shown, and the box is then closed, since the
        // click doesn't return before that.
        ModalAnswerer answer([&](QWidget* modal) {
            centres.push_back(modal->frameGeometry().center());
            frames.push_back(modal->frameGeometry());
            modal->close();
        });
        click(widget<QPushButton>(*dialog(), c.button));
        ASSERT_EQ(centres.size(), 1u);
        EXPECT_LE((centres[0] - screenCentre).manhattanLength(), 2)
            << centres[0].x() << "," << centres[0].y() << " against " << screenCentre.x() << "," << screenCentre.y();
        // Exactly, by the frame.
        EXPECT_EQ(frames[0].topLeft(), centredInArea(screen, frames[0].size()));
    }
}

TEST_F(FindReplaceTest, AFullTextBoxKeepsWhatItHeldWhereverTheCursorStands)
{
    struct Case
    {
        const char* name;
        QString held;
        int cursor;
        QString put;  // typed (ASCII) or committed by the input method
        QString expected;
        int expectedCursor;
    };
    // The new text gives way, not the held one. To 250 bytes 単語 adds 4 and makes 254; 帳 would make
    // 256 and is left out, so the cursor moves from 100 to 102. At 254 bytes a single 語 no longer
    // fits, and text and cursor stay as they were. Five letters on top of 250 reach 255 exactly
    // and go in whole.
    const Case cases[] = {
        {"a letter typed at the start of a full box", QString(255, u'a'), 0, QStringLiteral("b"), QString(255, u'a'),
         0},
        {"a word committed in the middle, cut to what fits", QString(250, u'a'), 100, QStringLiteral("単語帳"),
         QString(100, u'a') + QStringLiteral("単語") + QString(150, u'a'), 102},
        {"a word committed at the end", QString(254, u'a'), 254, QStringLiteral("語"), QString(254, u'a'), 254},
        {"what fits goes in whole", QString(250, u'a'), 10, QStringLiteral("bcdef"),
         QString(10, u'a') + QStringLiteral("bcdef") + QString(240, u'a'), 15},
    };
    open(QStringLiteral("text"), QString());
    for (QLineEdit* edit : {findEdit(), replaceEdit()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Set before the cursor is placed, because setText() moves the cursor to the end.
            edit->setText(c.held);
            edit->setFocus();
            edit->setCursorPosition(c.cursor);
            // Key clicks are used for ASCII only; Japanese arrives as a commit from the input
            // method, as it does when a learner types it.
            if (c.put.front().unicode() < 0x80) {
                QTest::keyClicks(edit, c.put);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(c.put);
                QApplication::sendEvent(edit, &commit);
            }
            EXPECT_EQ(edit->text(), c.expected);
            EXPECT_EQ(edit->cursorPosition(), c.expectedCursor);
        }
    }
}
}
