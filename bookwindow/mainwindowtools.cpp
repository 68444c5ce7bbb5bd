// The main window's tools: find and replace, the background colour, help and the
// about box.
#include "bookwindow/findreplacemessages.h"
#include "bookwindow/mainwindow.h"

#include "bookwindow/findreplacedialog.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "wordbook/wordbookdocument.h"

#include <QColorDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>

namespace {

// Qt's colour dialog keeps its custom colours in the user's Qt settings file,
// reading them at its first use and writing them whenever a dialog is destroyed.
// Here they live for the run only: the settings it would use are pointed at a
// place where no file can exist or be made, and the colours themselves are kept
// in this table, taken over only from a confirmed dialog. The program itself keeps
// no settings through QSettings, so nothing else is affected.
QColor keptCustomColours[16];

void keepColourDialogOffDisk()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString nowhere = QStringLiteral("/dev/null/mimi");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    for (QColor& colour : keptCustomColours)
        colour = Qt::white;
}

// The display the colour dialog opens on: that of the active window.
QRect colourDialogDisplay(const QWidget* activeWindow)
{
    const QScreen* screen = activeWindow->screen();
    return screen ? screen->geometry() : QRect();
}

// Moves the caret to position without scrolling the view.
void setCaretKeepingView(QPlainTextEdit* editor, int position)
{
    const int horizontal = editor->horizontalScrollBar()->value();
    const int vertical = editor->verticalScrollBar()->value();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->horizontalScrollBar()->setValue(horizontal);
    editor->verticalScrollBar()->setValue(vertical);
}

// Selects length characters from start and scrolls the caret into view.
void selectRange(QPlainTextEdit* editor, int start, int length)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

// The editor takes the focus only while the main window is shown: find and replace
// go on working in the hidden editor during a test without moving the focus.
// Taking the focus makes the main window the active one: the editor shows its
// selection only while it has the focus, so the match is seen selected. The dialog
// is raised again, so it stays in front of the main window, as an owned window does.
void focusEditorIfShown(QWidget* window, QWidget* editor, QWidget* dialog)
{
    if (!window->isVisible())
        return;
    window->activateWindow();
    editor->setFocus();
    if (dialog->isVisible())
        dialog->raise();
}

// The messages of find and replace: a box of its own, centred on the screen and
// titled with the program's title, with no icon and one OK button.
void tellLearner(const QString& text)
{
    showMessageBox(nullptr, programTitle, text);
}

// Where a search continues: after the selection, or at the top when nothing is selected.
int searchStart(const QTextCursor& cursor)
{
    return cursor.hasSelection() ? cursor.selectionEnd() : 0;
}
}

void MainWindow::buildTools()
{
    // Owned by the main window, as a dialog of it: the window system keeps it above
    // the main window (transient for it). It is a window of its own all the same,
    // which stays open while the main window is hidden during a test.
    m_findReplaceDialog = new FindReplaceDialog(this);
    connect(m_findReplaceDialog, &FindReplaceDialog::findNextRequested, this, &MainWindow::findNext);
    connect(m_findReplaceDialog, &FindReplaceDialog::replaceRequested, this, [this] { replace(false); });
    connect(m_findReplaceDialog, &FindReplaceDialog::replaceAllRequested, this, [this] { replace(true); });
    connect(m_findReplaceDialog, &FindReplaceDialog::closed, this, &MainWindow::takeBackFocus);

    m_helpViewer = new HelpViewer(this);
}

void MainWindow::openFindReplace()
{
    const QRect editorArea = m_editor->geometry();
    m_findReplaceDialog->setPosition(QPoint(editorArea.left() + editorArea.width() / 4, editorArea.top()));
    m_findReplaceDialog->execute();
    setCaretKeepingView(m_editor, 0);
}

void MainWindow::findNext()
{
    finishLoading();
    const QString findText = m_findReplaceDialog->findText();
    const int found = wordBook().find(findText, searchStart(m_editor->textCursor()));
    if (found < 0) {
        tellLearner(notFoundAfterMessage(findText));
        setCaretKeepingView(m_editor, 0);
        m_editor->ensureCursorVisible();
        return;
    }
    m_editor->ensureCursorVisible();
    focusEditorIfShown(this, m_editor, m_findReplaceDialog);
    selectRange(m_editor, found, int(findText.size()));
    m_editor->ensureCursorVisible();
}

void MainWindow::replace(bool replaceAll)
{
    finishLoading();
    const QString findText = m_findReplaceDialog->findText();
    const QString replaceText = m_findReplaceDialog->replaceText();
    WordBookDocument& book = wordBook();

    if (!replaceAll) {
        QTextCursor cursor = m_editor->textCursor();
        int start = 0;
        if (cursor.hasSelection()) {
            cursor.insertText(replaceText);
            m_editor->setTextCursor(cursor);
            start = cursor.position();
        }
        const int found = book.find(findText, start);
        if (found < 0) {
            tellLearner(notFoundAfterMessage(findText));
            return;
        }
        m_editor->ensureCursorVisible();
        focusEditorIfShown(this, m_editor, m_findReplaceDialog);
        selectRange(m_editor, found, int(findText.size()));
        return;
    }

    QTextCursor cursor = m_editor->textCursor();
    const ReplaceAllResult result = book.replaceAll(cursor, findText, replaceText);
    if (!result.occurs) {
        tellLearner(notFoundInBookMessage(findText));
        return;
    }
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
    if (result.matched)
        focusEditorIfShown(this, m_editor, m_findReplaceDialog);
    tellLearner(replacedMessage(result.count, findText, replaceText));
}

void MainWindow::takeBackFocus()
{
    if (isVisible()) {
        activateWindow();
        m_englishBox->setFocus();
    }
}

void MainWindow::chooseEditorColour()
{
    keepColourDialogOffDisk();
    m_editor->setFocus();

    QColorDialog dialog(editorColour(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, keptCustomColours[i]);
    // Across the middle of the display, a third of the way down, by its frame.
    placeFrameWhenShown(&dialog, [display = colourDialogDisplay(this)](QSize frameSize) {
        return thirdDownInArea(display, frameSize);
    });

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    activateWindow();
    if (!confirmed) {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, keptCustomColours[i]);
        m_editor->setFocus();
        return;
    }
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        keptCustomColours[i] = QColorDialog::customColor(i);
    applyEditorColour(dialog.selectedColor());
    m_englishBox->setFocus();
}

void MainWindow::showHelp()
{
    // The help window stays in front; the English box is where the focus is when the learner
    // comes back to the main window.
    m_helpViewer->showContents(helpFileName);
    m_englishBox->setFocus();
}
