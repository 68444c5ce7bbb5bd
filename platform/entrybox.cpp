#include "platform/entrybox.h"

#include "platform/inputmethod.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

EntryBox::EntryBox(QWidget* parent) : QLineEdit(parent) {}

void EntryBox::setInputMethod(InputMethod mode)
{
    if (mode == m_inputMethod)
        return;
    m_inputMethod = mode;
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        if (mode == InputMethod::Hiragana)
            activateHiraganaInput(this);
    }
}

QVariant EntryBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Qt 6.4's edit boxes ignore WA_InputMethodEnabled; the answer to ImEnabled is
    // what keeps a disabled box out of the input method.
    if (query == Qt::ImEnabled)
        return m_inputMethod == InputMethod::Hiragana;
    return QLineEdit::inputMethodQuery(query);
}

void EntryBox::keyPressEvent(QKeyEvent* event)
{
    if (m_keyFilter && !m_composing && m_keyFilter(event)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_enterHandler && m_enterHandler()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryBox::inputMethodEvent(QInputMethodEvent* event)
{
    const bool wasComposing = m_composing;
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (m_composing && !wasComposing)
        emit compositionStarted();
}

void EntryBox::focusInEvent(QFocusEvent* event)
{
    // A box that has just taken the focus holds no composition of an input method.
    m_composing = false;
    QLineEdit::focusInEvent(event);
    // Tabbing or being sent into the box selects its text; a click places the
    // caret, and coming back to the window or out of a menu keeps what was being typed.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason)
        selectAll();
    if (m_inputMethod == InputMethod::Hiragana)
        activateHiraganaInput(this);
}
