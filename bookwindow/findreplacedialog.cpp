#include "bookwindow/findreplacedialog.h"

#include "formats/cp932.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "platform/windowlayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Kind = ControlKind;

// The dialog's layout.
const ControlLayout controls[] = {
    {u"findLabel", Kind::Label, {}, {8, 12, 102, 15}, u"検索する文字列(&N):", {}, 0, false, {}, {}},
    {u"findEdit", Kind::LineEdit, {}, {112, 8, 140, 21}, {}, {}, 0, false, {}, {}},
    {u"replaceLabel", Kind::Label, {}, {8, 39, 102, 15}, u"置換後の文字列(&P):", {}, 0, false, {}, {}},
    {u"replaceEdit", Kind::LineEdit, {}, {112, 35, 140, 21}, {}, {}, 0, false, {}, {}},
    {u"findNextButton", Kind::Button, {}, {262, 8, 100, 23}, u"次を検索(&F)", {}, 0, false, {}, {}},
    {u"replaceButton", Kind::Button, {}, {262, 35, 100, 23}, u"置換して次に(&R)", {}, 0, false, {}, {}},
    {u"replaceAllButton", Kind::Button, {}, {262, 62, 100, 23}, u"すべて置換(&A)", {}, 0, false, {}, {}},
    {u"cancelButton", Kind::Button, {}, {262, 89, 100, 23}, u"キャンセル", {}, 0, false, {}, {}},
};

const WindowLayout findReplaceLayout{u"置換", {370, 120}, pGothic, 12, {}, controls};

// Keeps a text box within the byte limit, also for pasted or composed text. What
// was just put in ends at the cursor: that is what gets cut, so a full box refuses
// more text and keeps what it held, wherever the cursor stands.
void limitToBytes(QLineEdit* edit, int maxBytes)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString& text) {
        if (Cp932::byteLength(text) <= maxBytes)
            return;
        const int cursor = edit->cursorPosition();
        const QString after = text.mid(cursor);
        const int afterBytes = int(Cp932::byteLength(after));
        QString kept;
        int keptCursor = 0;
        if (afterBytes <= maxBytes) {
            const QString before = cutToCp932Bytes(text.left(cursor), maxBytes - afterBytes);
            kept = before + after;
            keptCursor = int(before.size());
        } else {
            kept = cutToCp932Bytes(text, maxBytes);
            keptCursor = qMin(cursor, int(kept.size()));
        }
        edit->setText(kept);
        edit->setCursorPosition(keptCursor);
    });
}
}

FindReplaceDialog::FindReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("findReplaceDialog"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // Closing it never ends the program, whichever windows are hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();

    connect(m_findNextButton, &QPushButton::clicked, this, &FindReplaceDialog::findNextRequested);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceRequested);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllRequested);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Esc and the close box all end in done(): the dialog takes over the
    // place where it last stood, then tells the main window.
    connect(this, &QDialog::finished, this, [this] {
        m_position = pos();
        emit closed();
    });
    connect(m_findEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    updateButtons();
}

void FindReplaceDialog::buildControls()
{
    const WindowControls made = buildWindow(this, findReplaceLayout);
    QLabel* findLabel = nullptr;
    QLabel* replaceLabel = nullptr;
    made.take(findLabel, u"findLabel");
    made.take(m_findEdit, u"findEdit");
    made.take(replaceLabel, u"replaceLabel");
    made.take(m_replaceEdit, u"replaceEdit");
    made.take(m_findNextButton, u"findNextButton");
    made.take(m_replaceButton, u"replaceButton");
    made.take(m_replaceAllButton, u"replaceAllButton");
    made.take(m_cancelButton, u"cancelButton");

    findLabel->setBuddy(m_findEdit);
    replaceLabel->setBuddy(m_replaceEdit);
    m_findEdit->setAccessibleName(QStringLiteral("検索する文字列"));
    m_replaceEdit->setAccessibleName(QStringLiteral("置換後の文字列"));
    limitToBytes(m_findEdit, maxTextBytes);
    limitToBytes(m_replaceEdit, maxTextBytes);

    // Enter finds the next match, as in the usual replace dialog.
    m_findNextButton->setDefault(true);
    for (QPushButton* button : {m_replaceButton, m_replaceAllButton, m_cancelButton})
        button->setAutoDefault(false);
}

// The actions need something to look for, as in the usual replace dialog.
void FindReplaceDialog::updateButtons()
{
    const bool hasFindText = !m_findEdit->text().isEmpty();
    m_findNextButton->setEnabled(hasFindText);
    m_replaceButton->setEnabled(hasFindText);
    m_replaceAllButton->setEnabled(hasFindText);
}

QString FindReplaceDialog::findText() const { return m_findEdit->text(); }
QString FindReplaceDialog::replaceText() const { return m_replaceEdit->text(); }
void FindReplaceDialog::setFindText(const QString& text) { m_findEdit->setText(text); }
void FindReplaceDialog::setReplaceText(const QString& text) { m_replaceEdit->setText(text); }

void FindReplaceDialog::setPosition(QPoint topLeft)
{
    if (topLeft == m_position)
        return;
    m_position = topLeft;
    if (isVisible())
        moveFrameTo(this, m_position);
}

void FindReplaceDialog::execute()
{
    if (!isVisible()) {
        // The frame's top-left, also when the dialog was shown before.
        moveFrameTo(this, m_position);
        show();
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    }
    raise();
    activateWindow();
}
