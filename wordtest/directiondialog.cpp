#include "wordtest/directiondialog.h"

#include "platform/messagebox.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "platform/enterbutton.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/directiondialoglayout.h"
#include "wordtest/testwindow.h"
#include "wordtest/wordtest.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace Layout = DirectionDialogLayout;

DirectionDialog::DirectionDialog(WordTest& test, QTextDocument* wordBook, QWidget* parent)
    : QWidget(parent), m_test(test), m_wordBook(wordBook)
{
    setWindowTitle(Layout::caption);
    setWindowIcon(programIcon());
    setFixedFrame(this, Layout::clientSize);
    applyLayout(this, Layout::window);

    startButton = new EnterButton(Layout::startButton.text, this);
    startButton->setObjectName(QStringLiteral("startButton"));
    applyLayout(startButton, Layout::startButton);
    cancelButton = new EnterButton(Layout::cancelButton.text, this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyLayout(cancelButton, Layout::cancelButton);

    directionGroup = new QGroupBox(Layout::directionGroup.text, this);
    directionGroup->setObjectName(QStringLiteral("directionGroup"));
    applyLayout(directionGroup, Layout::directionGroup);
    m_directionItems = new QButtonGroup(this);
    int id = 0;
    for (const ControlLayout& item : Layout::directionItems) {
        auto* radio = new QRadioButton(item.text, directionGroup);
        applyLayout(radio, item);
        m_directionItems->addButton(radio, id++);
    }
    setItemIndex(0);

    setTabOrder(startButton, cancelButton);
    setTabOrder(cancelButton, m_directionItems->button(0));
    setTabOrder(m_directionItems->button(0), m_directionItems->button(1));
    startButton->setFocus();

    connect(startButton, &QPushButton::clicked, this, &DirectionDialog::start);
    connect(cancelButton, &QPushButton::clicked, this, &DirectionDialog::cancel);
}

int DirectionDialog::itemIndex() const
{
    return m_directionItems->checkedId();
}

void DirectionDialog::setItemIndex(int index)
{
    m_directionItems->button(index)->setChecked(true);
}

void DirectionDialog::start()
{
    makePairTable(m_test, m_wordBook);
    if (m_test.WordCount < 10) {
        showMessageBox(this, QStringLiteral("エラー"), QStringLiteral("単語が１０個以上ありません。"));
        activateWindow();
        return;
    }
    m_testWindow->showForStart();
    startTest(m_test);
    m_testWindow->askNextQuestion();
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
    if (focus && chosen && focus != chosen && m_directionItems->buttons().contains(focus))
        chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DirectionDialog::closeEvent(QCloseEvent* event)
{
    // Cancel and a close request from outside bring the main window back before
    // the dialog hides; Start hides the dialog without closing it.
    if (isVisible())
        emit mainWindowRequested();
    event->accept();
}
