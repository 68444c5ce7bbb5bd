#include "bookwindow/wordbookeditor.h"

#include <QKeyEvent>
#include <QMimeData>

WordBookEditor::WordBookEditor(QWidget* parent) : QPlainTextEdit(parent) {}

void WordBookEditor::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // The editor would insert a line separator that stays inside the line.
        QKeyEvent plainEnter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                             event->text(), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plainEnter);
        event->setAccepted(plainEnter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void WordBookEditor::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        QString text = source->text();
        if (text.contains(QChar::LineSeparator)) {
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            insertPlainText(text);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
