// The main window's tools: find and replace, the background colour, help and the
// about box.
#include "bookwindow/tdform2.h"

#include "bookwindow/aboutbox.h"
#include "bookwindow/findreplacedialog.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "store/textsearch.h"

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
void focusEditorIfShown(TDForm2* window)
{
    if (!window->isVisible())
        return;
    window->activateWindow();
    window->M1->setFocus();
    if (window->ReplaceDialog1->isVisible())
        window->ReplaceDialog1->raise();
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

void TDForm2::buildTools()
{
    // A window of its own, not a child of the main window: it stays open while the
    // main window is hidden during a test.
    ReplaceDialog1 = new FindReplaceDialog;
    connect(this, &QObject::destroyed, ReplaceDialog1, [dialog = ReplaceDialog1] { delete dialog; });
    connect(ReplaceDialog1, &FindReplaceDialog::findNextRequested, this, &TDForm2::ReplaceDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::replaceRequested, this, [this] { ReplaceDialog1Replace(false); });
    connect(ReplaceDialog1, &FindReplaceDialog::replaceAllRequested, this, [this] { ReplaceDialog1Replace(true); });
    connect(ReplaceDialog1, &FindReplaceDialog::closed, this, &TDForm2::ReplaceDialog1Close);

    m_helpViewer = new HelpViewer(this);
}

void TDForm2::ReplaceButton1Click()
{
    const QRect editor = M1->geometry();
    ReplaceDialog1->setPosition(QPoint(editor.left() + editor.width() / 4, editor.top()));
    ReplaceDialog1->execute();
    setCaretKeepingView(M1, 0);
}

void TDForm2::ReplaceDialog1Find()
{
    const QString findText = ReplaceDialog1->findText();
    const int found = findForward(*M1->document(), findText, searchStart(M1->textCursor()));
    if (found < 0) {
        tellLearner(notFoundAfterMessage(findText));
        setCaretKeepingView(M1, 0);
        M1->ensureCursorVisible();
        return;
    }
    M1->ensureCursorVisible();
    focusEditorIfShown(this);
    selectRange(M1, found, int(findText.size()));
    M1->ensureCursorVisible();
}

void TDForm2::ReplaceDialog1Replace(bool replaceAll)
{
    const QString findText = ReplaceDialog1->findText();
    const QString replaceText = ReplaceDialog1->replaceText();
    QTextDocument& document = *M1->document();

    if (!replaceAll) {
        QTextCursor cursor = M1->textCursor();
        int start = 0;
        if (cursor.hasSelection()) {
            cursor.insertText(replaceText);
            M1->setTextCursor(cursor);
            start = cursor.position();
        }
        const int found = findForward(document, findText, start);
        if (found < 0) {
            tellLearner(notFoundAfterMessage(findText));
            return;
        }
        M1->ensureCursorVisible();
        focusEditorIfShown(this);
        selectRange(M1, found, int(findText.size()));
        return;
    }

    if (!occursIn(document, findText)) {
        tellLearner(notFoundInBookMessage(findText));
        return;
    }
    // One edit: the editor lays out and reports the change once, and one Undo
    // takes the whole Replace all back.
    int count = 0;
    bool matched = false;
    QTextCursor cursor = M1->textCursor();
    cursor.beginEditBlock();
    for (;;) {
        int start = 0;
        if (cursor.hasSelection()) {
            cursor.insertText(replaceText);
            ++count;
            start = cursor.position();
        }
        const int found = findForward(document, findText, start);
        if (found < 0)
            break;
        matched = true;
        cursor.setPosition(found);
        cursor.setPosition(found + int(findText.size()), QTextCursor::KeepAnchor);
    }
    cursor.endEditBlock();
    M1->setTextCursor(cursor);
    M1->ensureCursorVisible();
    if (matched)
        focusEditorIfShown(this);
    tellLearner(replacedMessage(count, findText, replaceText));
}

void TDForm2::ReplaceDialog1Close()
{
    if (isVisible()) {
        activateWindow();
        Eng->setFocus();
    }
}

void TDForm2::BackColorButtonClick()
{
    keepColourDialogOffDisk();
    M1->setFocus();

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
        M1->setFocus();
        return;
    }
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        keptCustomColours[i] = QColorDialog::customColor(i);
    applyEditorColour(dialog.selectedColor());
    Eng->setFocus();
}

void TDForm2::HelpButtonClick()
{
    // The help window stays in front; Eng is where the focus is when the learner
    // comes back to the main window.
    m_helpViewer->showContents(helpFileName);
    Eng->setFocus();
}

void TDForm2::AboutButtonClick()
{
    if (m_aboutBox)
        showWindow(m_aboutBox, FirstPlacement::CentreOnScreen);
}
