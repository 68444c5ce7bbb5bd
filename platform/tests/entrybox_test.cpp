/*
 * Drives two entry boxes in a shown, active window and checks the one called box: what it tells
 * the input method, when taking the focus selects its text, and when its Enter handler is called.
 * The other one, first, gives the focus a place to come from. Each test gets a new window, and
 * sets the focus itself before it looks at keys or selection.
 */
#include "platform/entrybox.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class EntryBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        first = new EntryBox(&window);
        box = new EntryBox(&window);
        layout->addWidget(first);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        // Without an active window QApplication::focusWidget() stays null, and the focus checks in
        // the tests could not hold.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Parent of the layout and both boxes, so it deletes them when the fixture goes.
    QWidget window;
    EntryBox* first = nullptr;
    EntryBox* box = nullptr;
};

TEST_F(EntryBoxTest, AnswersImEnabledByItsMode)
{
    struct Case { EntryBox::InputMethod mode; bool enabled; };
    // Off, on, off again: the mode changes in both directions while the box has the focus.
    const Case cases[] = {
        {EntryBox::InputMethod::Disabled, false},
        {EntryBox::InputMethod::Hiragana, true},
        {EntryBox::InputMethod::Disabled, false},
    };
    box->setFocus();
    for (const Case& c : cases) {
        box->setInputMethod(c.mode);
        EXPECT_EQ(box->inputMethodQuery(Qt::ImEnabled).toBool(), c.enabled);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

TEST_F(EntryBoxTest, SelectsItsWholeTextWhenFocusedOtherThanByMouse)
{
    struct Case { const char* how; std::function<void()> focus; bool selectsAll; };
    // All rows but the last start from first, since setFocus() on a box that already has the focus
    // sends no event. Shift+Tab from first, the top box, wraps round to box.
    const Case cases[] = {
        {"Tab", [this] { first->setFocus(); QTest::keyClick(first, Qt::Key_Tab); }, true},
        {"Shift+Tab", [this] { window.setFocus(); first->setFocus(); QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier); }, true},
        {"program", [this] { first->setFocus(); box->setFocus(); }, true},
        {"mouse", [this] { first->setFocus(); QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2)); }, false},
        {"back to the window", [this] {
             // The mouse row before left the focus here, so this call does nothing and selects
             // nothing; the order of these rows matters. The events sent next do not move the
             // focus either.
             box->setFocus();
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(box, &out);
             QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(box, &in);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        box->setText(QStringLiteral("apple"));
        box->deselect();
        c.focus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), c.selectsAll ? QStringLiteral("apple") : QString());
    }
}

TEST_F(EntryBoxTest, EnterHandlerRunsOnRealEnterOnlyAndMayConsumeTheKey)
{
    int calls = 0;
    bool consume = true;
    // Captures by reference, so flipping consume below changes the answer without setting a new
    // handler.
    box->setEnterHandler([&] { ++calls; return consume; });
    QSignalSpy returnPressed(box, &QLineEdit::returnPressed);
    box->setFocus();

    // A composition confirmed in the input method arrives as a commit, no key.
    QInputMethodEvent preedit(QStringLiteral("にほん"), {});
    QApplication::sendEvent(box, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(box->text(), QStringLiteral("日本"));

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(returnPressed.count(), 0);  // consumed

    consume = false;
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(returnPressed.count(), 1);  // went on to the box
    EXPECT_EQ(box->text(), QStringLiteral("日本"));

    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(calls, 2);
}
}
