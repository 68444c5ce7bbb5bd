#include "wordtest/tdform3.h"

#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "wordtest/judge.h"
#include "wordtest/question.h"
#include "wordtest/tdform1.h"
#include "wordtest/tdform3layout.h"
#include "wordtest/wordtest.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace Layout = TestWindowLayout;

namespace {
const QString hintWhileEmpty = QStringLiteral("わからない時は [ Enter ] を押してね");
const QString hintWhileTyped = QStringLiteral("答えを入力したら  [ Enter ]  を押してね");
const QString hintWhileJudged = QStringLiteral("[ Enter ] で次へ進みます");
const QString hintWhileResult = QStringLiteral("[ Enter ] で終了します");
const QString judgementPrompt = QStringLiteral("答えを入力してください");
const QString resultCaption = QStringLiteral(" テスト結果発表 ");

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

EntryBox::InputMethod inputMethodOf(AnswerInput input)
{
    return input == AnswerInput::Hiragana ? EntryBox::InputMethod::Hiragana : EntryBox::InputMethod::Disabled;
}

void setPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}
}

TDForm3::TDForm3(WordTest& test, TDForm1* directionDialog, QWidget* parent)
    : QWidget(parent), m_test(test), m_directionDialog(directionDialog)
{
    setWindowTitle(Layout::caption);
    setWindowIcon(programIcon());
    setFixedFrame(this, Layout::clientSize);
    applyLayout(this, Layout::window);
    setBackgroundColour(this, Layout::background);

    GroupBox1 = new QGroupBox(Layout::GroupBox1.text, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    applyLayout(GroupBox1, Layout::GroupBox1);
    setBackgroundColour(GroupBox1, Layout::background);

    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    applyLayout(Label2, Layout::Label2);
    setLabelText(Label2, Layout::Label2.text);

    QOut = new QLabel(GroupBox1);
    QOut->setObjectName(QStringLiteral("QOut"));
    applyLayout(QOut, Layout::QOut);
    setLabelText(QOut, Layout::QOut.text);

    AnsIn = new EntryBox(GroupBox1);
    AnsIn->setObjectName(QStringLiteral("AnsIn"));
    applyLayout(AnsIn, Layout::AnsIn);
    setBackgroundColour(AnsIn, Layout::background);
    AnsIn->setFrame(false);
    AnsIn->setText(Layout::AnsIn.text);
    AnsIn->setInputMethod(EntryBox::InputMethod::Hiragana);
    AnsIn->setAccessibleName(QStringLiteral("答え"));

    // Read-only, so it takes no typing, no composition and shows no caret; a plain
    // edit box, so that taking the focus never selects the verdict.
    Hantei = new QLineEdit(GroupBox1);
    Hantei->setObjectName(QStringLiteral("Hantei"));
    applyLayout(Hantei, Layout::Hantei);
    setBackgroundColour(Hantei, Layout::background);
    Hantei->setFrame(false);
    Hantei->setReadOnly(true);
    Hantei->setCursor(Qt::ArrowCursor);
    Hantei->setText(Layout::Hantei.text);
    Hantei->setAccessibleName(QStringLiteral("判定"));

    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    applyLayout(Label1, Layout::Label1);
    setLabelText(Label1, Layout::Label1.text);

    // The focus moves only between the answer box and the judgement box.
    setTabOrder(AnsIn, Hantei);
    AnsIn->setFocus();

    connect(AnsIn, &QLineEdit::textChanged, this, &TDForm3::AnsInChange);
    connect(Hantei, &QLineEdit::textChanged, this, &TDForm3::HanteiChange);
    AnsIn->setEnterHandler([this] { return AnsInKeyPress(); });
    Hantei->installEventFilter(this);
    AnsIn->installEventFilter(this);
}

void TDForm3::showForStart()
{
    m_startPending = true;
    showWindow(this, FirstPlacement::CentreOnDesktop);
    // Where the window system activates the window later, the activation of this
    // Start runs now, before the counters are reset and question 1 is drawn.
    FormActivate();
}

void TDForm3::FormActivate()
{
    if (!m_startPending)
        return;
    m_startPending = false;

    AnsIn->setInputMethod(inputMethodOf(answerInputOf(directionOf(m_directionDialog->itemIndex()))));
    setHint(hintWhileEmpty);
    setQuestionLabelFont(pGothic, QOut->font().pixelSize(), Layout::questionColour);
    setJudgementPrompt();
    AnsIn->setFocus();
}

void TDForm3::NextQuestion()
{
    showQuestion(::NextQuestion(m_test, directionOf(m_directionDialog->itemIndex())));
}

void TDForm3::showQuestion(const QuestionView& view)
{
    GroupBox1->setTitle(view.caption);
    setPixelSize(QOut, pointsToPixels(view.questionPoints));
    setLabelText(QOut, view.question);
    setPixelSize(AnsIn, pointsToPixels(view.answerPoints));
    setLabelText(Label2, view.instruction);
    AnsIn->setInputMethod(inputMethodOf(view.answerInput));
    AnsIn->setReadOnly(false);
    AnsIn->clear();
}

void TDForm3::AnsInChange()
{
    // Only while a question waits for its answer; a verdict or the result on show stays.
    if (m_test.questionJudged || m_test.QuestionCount < 1 || m_test.QuestionCount > 10)
        return;
    if (AnsIn->text().isEmpty()) {
        Hantei->setText(judgementPrompt);
        setHint(hintWhileEmpty);
    } else {
        Hantei->clear();
        setHint(hintWhileTyped);
    }
}

bool TDForm3::AnsInKeyPress()
{
    Hantei->setFocus(Qt::TabFocusReason);
    // One judgement per question: after its verdict, Enter here only leads on.
    const std::optional<Verdict> verdict = judgeAnswer(m_test, AnsIn->text());
    if (!verdict)
        return true;
    // The judged answer stays on show as typed: neither keys nor the input method
    // change it until the next question.
    AnsIn->setReadOnly(true);
    AnsIn->setInputMethod(EntryBox::InputMethod::Disabled);
    setHint(hintWhileJudged);
    Hantei->setText(verdict->text);
    return true;
}

bool TDForm3::HanteiKeyPress()
{
    if (m_test.QuestionCount > 10) {
        close();
        return true;
    }
    // Before a verdict Enter here leads back to the answer, never past the question.
    if (!m_test.questionJudged) {
        AnsIn->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (m_test.QuestionCount < 10) {
        AnsIn->setFocus(Qt::TabFocusReason);
        NextQuestion();
        setJudgementPrompt();
        setHint(hintWhileEmpty);
    } else {
        showResult();
    }
    return true;
}

void TDForm3::showResult()
{
    setLabelText(Label2, QString());
    AnsIn->setText(QString());
    Hantei->setText(QString());
    const QString line = finishTest(m_test);
    GroupBox1->setTitle(resultCaption);
    setQuestionLabelFont(mincho, pointsToPixels(Layout::resultPoints), Layout::resultColour);
    setLabelText(QOut, line);
    setHint(hintWhileResult);
}

void TDForm3::HanteiChange()
{
    // Show a verdict from its beginning, as a box that is read, not typed in.
    Hantei->setCursorPosition(0);
}

void TDForm3::FormClose()
{
    if (isVisible())
        emit mainWindowRequested();
}

bool TDForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Hantei && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)))
        return HanteiKeyPress();
    // A read-only edit box of Qt still takes the text an input method commits.
    if (watched == AnsIn && event->type() == QEvent::InputMethod && AnsIn->isReadOnly())
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TDForm3::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TDForm3::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TDForm3::setLabelText(QLabel* label, const QString& text)
{
    // Word book entries such as "take <a> look" are shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

void TDForm3::setHint(const QString& text)
{
    setLabelText(Label1, text);
}

void TDForm3::setJudgementPrompt()
{
    setTextColour(Hantei, Layout::judgementColour);
    Hantei->setText(judgementPrompt);
}

void TDForm3::setQuestionLabelFont(const QString& face, int pixels, const QColor& colour)
{
    QOut->setFont(windowFont(face, pixels));
    setTextColour(QOut, colour);
    QOut->adjustSize();
}
