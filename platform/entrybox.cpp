#include "platform/entrybox.h"

#include "platform/inputmethod.h"

#include <QFocusEvent>
#include <QKeyEvent>

EntryBox::EntryBox(QWidget* parent) : QLineEdit(parent) {}

void EntryBox::setInputMethod(InputMethod mode)
{
    m_inputMethod = mode;
}

QVariant EntryBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return m_inputMethodEnabled;
    return QLineEdit::inputMethodQuery(query);
}

void EntryBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_enterHandler && m_enterHandler()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryBox::focusInEvent(QFocusEvent* event)
{
    // The mode takes effect as the box takes the focus.
    m_inputMethodEnabled = m_inputMethod == InputMethod::Hiragana;
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
    if (m_inputMethodEnabled)
        activateHiraganaInput(this);
}
