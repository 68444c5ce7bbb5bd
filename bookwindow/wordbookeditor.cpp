#include "bookwindow/wordbookeditor.h"

#include "bookwindow/filedrop.h"

#include <QDropEvent>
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

bool WordBookEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return !droppedFiles(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

void WordBookEditor::insertFromMimeData(const QMimeData* source)
{
    const QStringList files = droppedFiles(source);
    if (!files.isEmpty()) {
        emit filesDropped(files);
        return;
    }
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

// A drag of files is taken by the editor as a whole, with no caret showing where text
// would go: the files' entries go to the end of the word book, not to the drop point.
void WordBookEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptFileDrop(event).isEmpty())
        QPlainTextEdit::dragEnterEvent(event);
}

void WordBookEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptFileDrop(event).isEmpty())
        QPlainTextEdit::dragMoveEvent(event);
}

void WordBookEditor::dropEvent(QDropEvent* event)
{
    const QStringList files = acceptFileDrop(event);
    if (files.isEmpty())
        QPlainTextEdit::dropEvent(event);
    else
        emit filesDropped(files);
}
