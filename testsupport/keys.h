#pragma once

// Keys and text as the learner types them: into the widget that has the focus, as
// the program receives them from the window system.
#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// Presses and releases key, with modifiers held, in the focused widget.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr) << "no widget has the focus for the key";
    QTest::keyClick(focus, key, modifiers);
}

// Japanese text as the input method hands it over: a commit, no key events.
inline void commitText(const QString& text)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr) << "no widget has the focus for the text";
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focus, &event);
}

// Types text into the focused widget: ASCII as keys, anything else, character by
// character, as the commit of an input method (QTest::keyClicks aborts on it).
inline void typeText(const QString& text)
{
    QWidget* focus = focused();
    ASSERT_NE(focus, nullptr) << "no widget has the focus for the text";
    QString ascii;
    auto flushAscii = [&] {
        if (!ascii.isEmpty())
            QTest::keyClicks(focus, ascii);
        ascii.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            ascii += c;
            continue;
        }
        flushAscii();
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(focus, &commit);
    }
    flushAscii();
}

// Waits (up to five seconds) until widget has the focus; false when it never does.
inline bool waitForFocus(const QWidget* widget)
{
    return QTest::qWaitFor([widget] { return focused() == widget; });
}
