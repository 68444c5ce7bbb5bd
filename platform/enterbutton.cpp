#include "platform/enterbutton.h"

#include <QKeyEvent>

EnterButton::EnterButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
}

void EnterButton::keyPressEvent(QKeyEvent* event)
{
    // The Enter of the numeric keypad comes with the keypad modifier.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
