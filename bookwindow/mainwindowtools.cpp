// The main window's tools: find and replace, the background colour, help and the
// about box.
#include "bookwindow/findreplacemessages.h"
#include "bookwindow/mainwindow.h"

#include "bookwindow/findreplacedialog.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "wordbook/textsearch.h"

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

// Where the colour dialog opens: centred across the display of the active window,
// a third of the way down.
QPoint colourDialogPlace(const QWidget* activeWindow, QSize dialogSize)
{
    const QScreen* screen = activeWindow->screen();
    const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), dialogSize);
    return area.topLeft()
        + QPoint(qMax(0, (area.width() - dialogSize.width()) / 2), qMax(0, (area.height() - dialogSize.height()) / 3));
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
void focusEditorIfShown(MainWindow* window)
{
    if (!window->isVisible())
        return;
    window->activateWindow();
    window->editor->setFocus();
    if (window->findReplaceDialog->isVisible())
        window->findReplaceDialog->raise();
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
    // A window of its own, not a child of the main window: it stays open while the
    // main window is hidden during a test.
    findReplaceDialog = new FindReplaceDialog;
    connect(this, &QObject::destroyed, findReplaceDialog, [dialog = findReplaceDialog] { delete dialog; });
    connect(findReplaceDialog, &FindReplaceDialog::findNextRequested, this, &MainWindow::findNext);
    connect(findReplaceDialog, &FindReplaceDialog::replaceRequested, this, [this] { replace(false); });
    connect(findReplaceDialog, &FindReplaceDialog::replaceAllRequested, this, [this] { replace(true); });
    connect(findReplaceDialog, &FindReplaceDialog::closed, this, &MainWindow::findReplaceClosed);

    m_helpViewer = new HelpViewer(this);
}

void MainWindow::openFindReplace()
{
    const QRect editorArea = editor->geometry();
    findReplaceDialog->setPosition(QPoint(editorArea.left() + editorArea.width() / 4, editorArea.top()));
    findReplaceDialog->execute();
    setCaretKeepingView(editor, 0);
}

void MainWindow::findNext()
{
    finishLoading();
    const QString findText = findReplaceDialog->findText();
    const int found = findForward(*editor->document(), findText, searchStart(editor->textCursor()));
    if (found < 0) {
        tellLearner(notFoundAfterMessage(findText));
        setCaretKeepingView(editor, 0);
        editor->ensureCursorVisible();
        return;
    }
    editor->ensureCursorVisible();
    focusEditorIfShown(this);
    selectRange(editor, found, int(findText.size()));
    editor->ensureCursorVisible();
}

void MainWindow::replace(bool replaceAll)
{
    finishLoading();
    const QString findText = findReplaceDialog->findText();
    const QString replaceText = findReplaceDialog->replaceText();
    QTextDocument& document = *editor->document();

    if (!replaceAll) {
        QTextCursor cursor = editor->textCursor();
        int start = 0;
        if (cursor.hasSelection()) {
            cursor.insertText(replaceText);
            editor->setTextCursor(cursor);
            start = cursor.position();
        }
        const int found = findForward(document, findText, start);
        if (found < 0) {
            tellLearner(notFoundAfterMessage(findText));
            return;
        }
        editor->ensureCursorVisible();
        focusEditorIfShown(this);
        selectRange(editor, found, int(findText.size()));
        return;
    }

    QTextCursor cursor = editor->textCursor();
    const ReplaceAllResult result = ::replaceAll(cursor, findText, replaceText);
    if (!result.occurs) {
        tellLearner(notFoundInBookMessage(findText));
        return;
    }
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    if (result.matched)
        focusEditorIfShown(this);
    tellLearner(replacedMessage(result.count, findText, replaceText));
}

void MainWindow::findReplaceClosed()
{
    takeBackFocus();
}

void MainWindow::takeBackFocus()
{
    if (isVisible()) {
        activateWindow();
        englishBox->setFocus();
    }
}

void MainWindow::chooseEditorColour()
{
    keepColourDialogOffDisk();
    editor->setFocus();

    QColorDialog dialog(editorColour(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, keptCustomColours[i]);
    dialog.adjustSize();
    dialog.move(colourDialogPlace(this, dialog.size()));

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    activateWindow();
    if (!confirmed) {
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, keptCustomColours[i]);
        editor->setFocus();
        return;
    }
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        keptCustomColours[i] = QColorDialog::customColor(i);
    applyEditorColour(dialog.selectedColor());
    englishBox->setFocus();
}

void MainWindow::showHelp()
{
    // The help window stays in front; englishBox is where the focus is when the learner
    // comes back to the main window.
    m_helpViewer->showContents(helpFileName);
    englishBox->setFocus();
}

void MainWindow::showAboutBox()
{
    emit aboutBoxRequested();
}
