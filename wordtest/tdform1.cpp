/*
 * Builds the direction dialog from its layout constants and turns its buttons into the start of a
 * test or the way back to the main window. Start rebuilds the word table from the word book and
 * refuses fewer than ten words; otherwise it shows the test window, resets the test and asks the
 * first question, in that order. Cancel goes through close(), so that closeEvent can signal for
 * the main window.
 */
#include "wordtest/tdform1.h"

#include "platform/messagebox.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "platform/enterbutton.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/tdform1layout.h"
#include "wordtest/tdform3.h"
#include "wordtest/wordtest.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace Layout = DirectionDialogLayout;

TDForm1::TDForm1(WordTest& test, QTextDocument* wordBook, QWidget* parent)
    : QWidget(parent), m_test(test), m_wordBook(wordBook)
{
    setWindowTitle(Layout::caption);
    setWindowIcon(programIcon());
    setFixedFrame(this, Layout::clientSize);
    applyLayout(this, Layout::window);

    StartButton = new EnterButton(Layout::StartButton.text, this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    applyLayout(StartButton, Layout::StartButton);
    CancelButton = new EnterButton(Layout::CancelButton.text, this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    applyLayout(CancelButton, Layout::CancelButton);

    RadioGroup1 = new QGroupBox(Layout::RadioGroup1.text, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    applyLayout(RadioGroup1, Layout::RadioGroup1);
    m_radioItems = new QButtonGroup(this);
    // The ids follow the order of RadioItems and serve as the item index, so reordering that
    // layout would put the labels on the wrong directions.
    int id = 0;
    for (const ControlLayout& item : Layout::RadioItems) {
        auto* radio = new QRadioButton(item.text, RadioGroup1);
        applyLayout(radio, item);
        m_radioItems->addButton(radio, id++);
    }
    setItemIndex(0);

    setTabOrder(StartButton, CancelButton);
    setTabOrder(CancelButton, m_radioItems->button(0));
    setTabOrder(m_radioItems->button(0), m_radioItems->button(1));
    StartButton->setFocus();

    connect(StartButton, &QPushButton::clicked, this, &TDForm1::StartButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TDForm1::CancelButtonClick);
}

int TDForm1::itemIndex() const
{
    return m_radioItems->checkedId();
}

void TDForm1::setItemIndex(int index)
{
    // index must be one of the ids given in the constructor: button() returns null for any other.
    m_radioItems->button(index)->setChecked(true);
}

void TDForm1::StartButtonClick()
{
    // Made anew at each Start, so the count below is that of the word book as it stands now.
    MakeWordTable(m_test, m_wordBook);
    if (m_test.WordCount < 10) {
        showMessageBox(this, QStringLiteral("エラー"), QStringLiteral("単語が１０個以上ありません。"));
        activateWindow();
        return;
    }
    // setTestWindow() must have been called by now. showForStart() runs the window's activation
    // step, which belongs before the counters are reset; NextQuestion() comes last because it
    // draws from the test just reset.
    m_testWindow->showForStart();
    startTest(m_test);
    m_testWindow->NextQuestion();
    hide();
}

void TDForm1::CancelButtonClick()
{
    close();
}

bool TDForm1::focusNextPrevChild(bool next)
{
    if (!QWidget::focusNextPrevChild(next))
        return false;
    // The direction group is one tab stop, entered at its chosen item, where the
    // arrow keys then change the choice.
    auto* focus = qobject_cast<QAbstractButton*>(focusWidget());
    QAbstractButton* chosen = m_radioItems->checkedButton();
    if (focus && chosen && focus != chosen && m_radioItems->buttons().contains(focus))
        chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TDForm1::closeEvent(QCloseEvent* event)
{
    // Cancel and a close request from outside bring the main window back before
    // the dialog hides; Start hides the dialog without closing it.
    if (isVisible())
        emit mainWindowRequested();
    event->accept();
}
