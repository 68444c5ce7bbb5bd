#include "bookwindow/findreplacedialog.h"

#include "platform/fonts.h"
#include "platform/programicon.h"
#include "store/cp932.h"
#include "store/textsearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The dialog's layout at 96 dpi: left, top, width, height in the client area.
struct Place
{
    int left, top, width, height;
};
const QSize clientSize(370, 120);
const Place findLabelPlace{8, 12, 102, 15};
const Place findEditPlace{112, 8, 140, 21};
const Place replaceLabelPlace{8, 39, 102, 15};
const Place replaceEditPlace{112, 35, 140, 21};
const Place findNextPlace{262, 8, 100, 23};
const Place replacePlace{262, 35, 100, 23};
const Place replaceAllPlace{262, 62, 100, 23};
const Place cancelPlace{262, 89, 100, 23};

void place(QWidget* widget, const Place& at)
{
    widget->setGeometry(at.left, at.top, at.width, at.height);
}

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
    setWindowTitle(QStringLiteral("置換"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(clientSize);
    setModal(false);
    // Closing it never ends the program, whichever windows are hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(windowFont(pGothic, 12));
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
    m_findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    m_findEdit = new QLineEdit(this);
    m_replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"), this);
    m_replaceEdit = new QLineEdit(this);
    m_findNextButton = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    m_replaceButton = new QPushButton(QStringLiteral("置換して次に(&R)"), this);
    m_replaceAllButton = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);

    place(m_findLabel, findLabelPlace);
    place(m_findEdit, findEditPlace);
    place(m_replaceLabel, replaceLabelPlace);
    place(m_replaceEdit, replaceEditPlace);
    place(m_findNextButton, findNextPlace);
    place(m_replaceButton, replacePlace);
    place(m_replaceAllButton, replaceAllPlace);
    place(m_cancelButton, cancelPlace);

    m_findLabel->setBuddy(m_findEdit);
    m_replaceLabel->setBuddy(m_replaceEdit);
    m_findEdit->setAccessibleName(QStringLiteral("検索する文字列"));
    m_replaceEdit->setAccessibleName(QStringLiteral("置換後の文字列"));
    limitToBytes(m_findEdit, maxTextBytes);
    limitToBytes(m_replaceEdit, maxTextBytes);

    // Enter finds the next match, as in the usual replace dialog.
    m_findNextButton->setDefault(true);
    for (QPushButton* button : {m_replaceButton, m_replaceAllButton, m_cancelButton})
        button->setAutoDefault(false);

    setTabOrder(m_findEdit, m_replaceEdit);
    setTabOrder(m_replaceEdit, m_findNextButton);
    setTabOrder(m_findNextButton, m_replaceButton);
    setTabOrder(m_replaceButton, m_replaceAllButton);
    setTabOrder(m_replaceAllButton, m_cancelButton);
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
        move(m_position);
}

void FindReplaceDialog::execute()
{
    if (!isVisible()) {
        move(m_position);
        show();
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    }
    raise();
    activateWindow();
}
