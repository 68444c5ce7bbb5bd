/*
 * Lets the user pick a test direction and tells the shell by signals which window comes next.
 * Start has the pair table made in the shared WordTest and goes on only if it holds enough pairs.
 * Cancel goes through close(), so closeEvent answers both it and a close request from outside. The
 * choice is kept nowhere but in the checked radio button.
 */
#include "wordtest/directiondialog.h"

#include "platform/enterbutton.h"
#include "platform/messagebox.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "wordtest/directiondialoglayout.h"
#include "wordtest/pairtable.h"
#include "wordtest/wordtest.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace Layout = DirectionDialogLayout;

DirectionDialog::DirectionDialog(WordTest& test, std::shared_ptr<const WordBookDocument> wordBook, QWidget* parent)
    : QWidget(parent), m_test(test), m_wordBook(std::move(wordBook))
{
    setWindowIcon(programIcon());
    setFixedFrame(this, Layout::window.clientSize);
    const WindowControls made = buildWindow(this, Layout::window);
    made.take(m_startButton, u"startButton");
    made.take(m_cancelButton, u"cancelButton");
    made.take(m_directionGroup, u"directionGroup");
    m_directionItems = new QButtonGroup(this);
    // Ids follow the order of this list and are what itemIndex() returns, so reordering the items
    // would swap the directions.
    int id = 0;
    for (const QStringView item : {u"englishToJapaneseItem", u"japaneseToEnglishItem"}) {
        QRadioButton* radio = nullptr;
        made.take(radio, item);
        m_directionItems->addButton(radio, id++);
    }
    setItemIndex(0);

    m_startButton->setFocus();

    connect(m_startButton, &QPushButton::clicked, this, &DirectionDialog::start);
    connect(m_cancelButton, &QPushButton::clicked, this, &DirectionDialog::cancel);
}

int DirectionDialog::itemIndex() const
{
    return m_directionItems->checkedId();
}

void DirectionDialog::setItemIndex(int index)
{
    // index must be an id given in the constructor, 0 or 1; button() returns null for any other.
    m_directionItems->button(index)->setChecked(true);
}

void DirectionDialog::start()
{
    makePairTable(m_test, *m_wordBook);
    // Counts the pairs just made, not the word book's entries; with too few, the dialog stays open
    // for another try.
    if (m_test.pairs().size() < WordTest::questionsPerTest) {
        showMessageBox(this, QStringLiteral("エラー"), QStringLiteral("単語が１０個以上ありません。"));
        activateWindow();
        return;
    }
    emit testRequested(directionOf(itemIndex()));
    hide();
}

void DirectionDialog::cancel()
{
    close();
}

bool DirectionDialog::focusNextPrevChild(bool next)
{
    if (!QWidget::focusNextPrevChild(next))
        return false;
    // The direction group is one tab stop, entered at its chosen item, where the
    // arrow keys then change the choice.
    auto* focus = qobject_cast<QAbstractButton*>(focusWidget());
    QAbstractButton* chosen = m_directionItems->checkedButton();
    // Focus already on the chosen item, or outside the group, stays where Qt put it.
    if (focus && chosen && focus != chosen && m_directionItems->buttons().contains(focus))
        chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A close that arrives while the dialog is hidden, as after Start, asks for no main window.
void DirectionDialog::closeEvent(QCloseEvent* event)
{
    // Cancel and a close request from outside bring the main window back before
    // the dialog hides; Start hides the dialog without closing it.
    if (isVisible())
        emit mainWindowRequested();
    event->accept();
}
