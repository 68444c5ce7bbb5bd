#include "wordtest/testwindow.h"

#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "wordtest/judge.h"
#include "wordtest/testwindowlayout.h"
#include "wordtest/textfit.h"
#include "wordtest/verdictbox.h"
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
const QString overruleOffer = QStringLiteral("[ O ] 正解にする");

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The letter key, with or without Shift, without Ctrl, Alt or Meta.
bool isLetterKey(const QKeyEvent* event, Qt::Key letter)
{
    return event->key() == letter
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QString colourName(QRgb colour)
{
    return QColor(colour).name();
}

// The strip's text as the label draws it: each run in its colour and mark, spaces
// kept, nothing of the answers read as markup.
QString stripMarkup(const Verdict& verdict, bool offerOverrule)
{
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    if (verdict.correct) {
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(colourName(TestWindowLayout::noteColour), leniencyNote(verdict.madeRightBy).toHtmlEscaped());
    }
    for (const DiffRun& run : verdict.difference) {
        const QString text = run.text.toHtmlEscaped();
        switch (run.kind) {
        case DiffRun::Same:
            html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colourName(TestWindowLayout::sameColour), text);
            break;
        case DiffRun::Extra:
            html += QStringLiteral("<s style=\"color:%1\">%2</s>").arg(colourName(TestWindowLayout::extraColour), text);
            break;
        case DiffRun::Missing:
            html += QStringLiteral("<u style=\"color:%1\">%2</u>").arg(colourName(TestWindowLayout::missingColour), text);
            break;
        }
    }
    if (offerOverrule)
        html += QStringLiteral("<br>") + overruleOffer.toHtmlEscaped();
    return html + QStringLiteral("</div>");
}

// The strip read as text: by a screen reader, and by anyone who cannot tell its
// marks apart.
QString stripText(const Verdict& verdict, bool offerOverrule)
{
    QString text = verdict.correct ? leniencyNote(verdict.madeRightBy) : diffDescription(verdict.difference);
    if (offerOverrule)
        text += QStringLiteral("　") + overruleOffer;
    return text;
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

TestWindow::TestWindow(WordTest& test, QWidget* parent) : QWidget(parent), m_test(test)
{
    setWindowIcon(programIcon());
    setFixedFrame(this, Layout::window.clientSize);
    const WindowControls made = buildWindow(this, Layout::window, [](const ControlLayout& control, QWidget* boxParent) {
        auto* box = new VerdictBox(boxParent);
        box->setText(control.text.toString());
        return box;
    });
    made.take(frame, u"frame");
    made.take(instructionLabel, u"instructionLabel");
    made.take(questionLabel, u"questionLabel");
    made.take(answerBox, u"answerBox");
    made.take(verdictBox, u"verdictBox");
    made.take(hintLabel, u"hintLabel");
    made.take(practiceLabel, u"practiceLabel");
    made.take(recordLabel, u"recordLabel");
    practiceLabel->hide();
    recordLabel->hide();
    made.take(verdictStrip, u"verdictStrip");
    verdictStrip->setTextFormat(Qt::RichText);
    verdictStrip->setWordWrap(true);
    verdictStrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verdictStrip->hide();

    answerBox->setFrame(false);
    answerBox->setInputMethod(EntryBox::InputMethod::Hiragana);
    answerBox->setAccessibleName(QStringLiteral("答え"));

    // Read-only, so it takes no typing, no composition and shows no caret; a plain
    // edit box, so that taking the focus never selects the verdict.
    verdictBox->setFrame(false);
    verdictBox->setReadOnly(true);
    verdictBox->setCursor(Qt::ArrowCursor);
    verdictBox->setAccessibleName(QStringLiteral("判定"));

    // The focus moves only between the answer box and the judgement box, the
    // layout's two tab stops; it starts in the answer box.
    answerBox->setFocus();

    connect(answerBox, &QLineEdit::textChanged, this, &TestWindow::answerChanged);
    connect(verdictBox, &QLineEdit::textChanged, this, &TestWindow::showVerdictFromStart);
    connect(verdictBox, &QLineEdit::textChanged, this, &TestWindow::fitVerdict);
    answerBox->setEnterHandler([this] { return submitAnswer(); });
    verdictBox->installEventFilter(this);
    answerBox->installEventFilter(this);
}

void TestWindow::beginTest(Direction direction)
{
    m_direction = direction;
    setWindowTitle(testCaption(WordTest::questionsPerTest));
    showForStart();
    m_test.start();
    askNextQuestion();
}

void TestWindow::beginTestOf(const std::vector<WordPair>& pairs, Direction direction)
{
    m_direction = direction;
    if (!m_test.startWithPairs(pairs))
        return;
    setWindowTitle(testCaption(m_test.questionsInTest()));
    showForStart();
    askNextQuestion();
}

void TestWindow::showForStart()
{
    m_startPending = true;
    showWindow(this, FirstPlacement::CentreOnDesktop);
    // Where the window system activates the window later, the activation of this
    // Start runs now, before the counters are reset and question 1 is drawn.
    prepareOnActivation();
}

void TestWindow::prepareOnActivation()
{
    if (!m_startPending)
        return;
    m_startPending = false;
    prepareFirstQuestion();
}

void TestWindow::prepareFirstQuestion()
{
    practiceLabel->hide();
    recordLabel->hide();
    hideVerdictStrip();
    answerBox->setFocusPolicy(Qt::StrongFocus);
    answerBox->setInputMethod(inputMethodOf(answerInputOf(m_direction)));
    setHint(hintWhileEmpty);
    setQuestionLabelFont(pGothic, questionLabel->font().pixelSize(), Layout::questionColour);
    setJudgementPrompt();
    answerBox->setFocus();
}

void TestWindow::askNextQuestion()
{
    showQuestion(nextQuestion(m_test, m_direction));
}

void TestWindow::showQuestion(const QuestionView& view)
{
    frame->setTitle(view.caption);
    showFittedQuestion(view.question, view.questionPoints);
    // The question and the result are labels, which never take the focus; a screen
    // reader speaks the focused box with its description, so the question goes with
    // the answer box while it is asked, and the result with the judgement box.
    answerBox->setAccessibleDescription(view.question);
    verdictBox->setAccessibleDescription(QString());
    setPixelSize(answerBox, pointsToPixels(view.answerPoints));
    setLabelText(instructionLabel, view.instruction);
    answerBox->setInputMethod(inputMethodOf(view.answerInput));
    answerBox->setReadOnly(false);
    answerBox->setFocusPolicy(Qt::StrongFocus);
    answerBox->clear();
    hideVerdictStrip();
}

void TestWindow::answerChanged()
{
    // Only while a question waits for its answer; a verdict or the result on show stays.
    if (!m_test.isAwaitingAnswer())
        return;
    if (answerBox->text().isEmpty()) {
        verdictBox->setText(judgementPrompt);
        setHint(hintWhileEmpty);
    } else {
        verdictBox->clear();
        setHint(hintWhileTyped);
    }
}

bool TestWindow::submitAnswer()
{
    verdictBox->setFocus(Qt::TabFocusReason);
    // One judgement per question: after its verdict, Enter here only leads on.
    const std::optional<Verdict> verdict = m_test.judgeAnswer(answerBox->text());
    if (!verdict)
        return true;
    // The judged answer stays on show as typed: neither keys nor the input method
    // change it until the next question.
    answerBox->setReadOnly(true);
    answerBox->setInputMethod(EntryBox::InputMethod::Disabled);
    setHint(hintWhileJudged);
    verdictBox->setText(verdict->text);
    showVerdictStrip(*verdict, m_test.mayOverrule());
    return true;
}

bool TestWindow::overruleVerdict()
{
    const std::optional<QString> text = m_test.overrule();
    if (!text)
        return false;
    verdictBox->setText(*text);
    showVerdictStrip(m_stripVerdict, false);
    return true;
}

void TestWindow::showVerdictStrip(const Verdict& verdict, bool offerOverrule)
{
    const bool shown = verdict.correct ? verdict.madeRightBy.any() : !verdict.difference.empty();
    if (!shown) {
        hideVerdictStrip();
        return;
    }
    m_stripVerdict = verdict;
    verdictStrip->setText(stripMarkup(verdict, offerOverrule));
    const QString text = stripText(verdict, offerOverrule);
    verdictStrip->setAccessibleDescription(text);
    // The focus stays in the judgement box, so that is where a screen reader hears it.
    verdictBox->setAccessibleDescription(text);
    verdictStrip->show();
    placeControls();
}

void TestWindow::hideVerdictStrip()
{
    m_stripVerdict = {};
    verdictStrip->hide();
    verdictStrip->clear();
    verdictStrip->setAccessibleDescription(QString());
    verdictBox->setAccessibleDescription(QString());
    placeControls();
}

bool TestWindow::nextQuestionOrResult()
{
    if (m_test.isFinished()) {
        close();
        return true;
    }
    // Before a verdict Enter here leads back to the answer, never past the question.
    if (m_test.phase() != WordTest::Phase::Judged) {
        answerBox->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!m_test.isLastQuestion()) {
        answerBox->setFocus(Qt::TabFocusReason);
        askNextQuestion();
        setJudgementPrompt();
        setHint(hintWhileEmpty);
    } else {
        showResult();
    }
    return true;
}

void TestWindow::showResult()
{
    setLabelText(instructionLabel, QString());
    answerBox->setText(QString());
    // The emptied answer box takes no focus while the result is shown, so that
    // Tab, Shift+Tab and the mouse leave the focus where Enter ends the test.
    answerBox->setFocusPolicy(Qt::NoFocus);
    verdictBox->setText(QString());
    hideVerdictStrip();
    const QString line = m_test.finish();
    frame->setTitle(resultCaption);
    setQuestionLabelFont(mincho, pointsToPixels(Layout::resultPoints), Layout::resultColour);
    setLabelText(questionLabel, line);
    answerBox->setAccessibleDescription(QString());
    verdictBox->setAccessibleDescription(line);
    setHint(hintWhileResult);
    practiceLabel->setVisible(!m_test.missedPairs().empty());
    recordLabel->show();
    placeControls();
}

bool TestWindow::showRecord()
{
    if (!m_test.isFinished())
        return false;
    close();
    emit recordWindowRequested();
    return true;
}

bool TestWindow::practiseMissedPairs()
{
    // Only on a result, and only when something was missed.
    if (!m_test.isFinished() || !m_test.startPractice())
        return false;
    setWindowTitle(testCaption(m_test.questionsInTest()));
    prepareFirstQuestion();
    askNextQuestion();
    return true;
}

void TestWindow::showVerdictFromStart()
{
    // Show a verdict from its beginning, as a box that is read, not typed in.
    verdictBox->setCursorPosition(0);
}

void TestWindow::returnToMainWindow()
{
    if (isVisible())
        emit mainWindowRequested();
}

bool TestWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verdictBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key))
            return nextQuestionOrResult();
        if (isLetterKey(key, Qt::Key_R) && practiseMissedPairs())
            return true;
        if (isLetterKey(key, Qt::Key_S) && showRecord())
            return true;
        if (isLetterKey(key, Qt::Key_O) && overruleVerdict())
            return true;
    }
    // A read-only edit box of Qt still takes the text an input method commits.
    if (watched == answerBox && event->type() == QEvent::InputMethod && answerBox->isReadOnly())
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TestWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        prepareOnActivation();
    return QWidget::event(event);
}

void TestWindow::closeEvent(QCloseEvent* event)
{
    returnToMainWindow();
    event->accept();
}

void TestWindow::setLabelText(QLabel* label, const QString& text)
{
    // Word book entries such as "take <a> look" are shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

void TestWindow::setHint(const QString& text)
{
    setLabelText(hintLabel, text);
}

void TestWindow::setJudgementPrompt()
{
    setTextColour(verdictBox, Layout::judgementColour);
    verdictBox->setText(judgementPrompt);
}

void TestWindow::setQuestionLabelFont(const QString& face, int pixels, const QColor& colour)
{
    questionLabel->setFont(windowFont(face, pixels));
    setTextColour(questionLabel, colour);
    questionLabel->adjustSize();
}

void TestWindow::showFittedQuestion(const QString& text, int points)
{
    const FittedText fitted = fitText(text, questionLabel->font(), points, Layout::questionWidth);
    setPixelSize(questionLabel, pointsToPixels(fitted.points));
    setLabelText(questionLabel, fitted.lines.join(QLatin1Char('\n')));
    placeControls();
}

void TestWindow::fitVerdict()
{
    const FittedText fitted =
        fitText(verdictBox->text(), verdictBox->font(), Layout::verdictPoints, Layout::verdictWidth);
    setPixelSize(verdictBox, pointsToPixels(fitted.points));
    verdictBox->setWrappedLines(fitted.lines);
    placeControls();
}

void TestWindow::placeControls()
{
    const int questionExtra = qMax(0, questionLabel->height() - Layout::questionHeight);
    const QRect verdictPlace = Layout::placeOf(u"verdictBox");
    const int verdictExtra = qMax(0, verdictBox->wrappedHeight() - verdictPlace.height());
    const int extra = questionExtra + verdictExtra;

    answerBox->move(Layout::placeOf(u"answerBox").topLeft() + QPoint(0, questionExtra));
    verdictBox->setGeometry(verdictPlace.adjusted(0, questionExtra, 0, extra));
    hintLabel->move(Layout::placeOf(u"hintLabel").topLeft() + QPoint(0, extra));
    frame->resize(Layout::placeOf(u"frame").size() + QSize(0, extra));
    const QPoint practicePlace = Layout::placeOf(u"practiceLabel").topLeft() + QPoint(0, extra);
    practiceLabel->move(practicePlace);
    // The record's line takes the practice line's place, or the line under it.
    const bool recordBelow = !recordLabel->isHidden() && !practiceLabel->isHidden();
    recordLabel->move(practicePlace + QPoint(0, recordBelow ? Layout::lineUnderFrame : 0));
    QSize size = Layout::window.clientSize + QSize(0, extra + (recordBelow ? Layout::lineUnderFrame : 0));

    // The verdict strip (never shown with the result's lines) under the frame, as high
    // as its lines; the window holds it.
    if (!verdictStrip->isHidden()) {
        const QRect place = Layout::placeOf(u"verdictStrip");
        const int height = qMax(place.height(), verdictStrip->heightForWidth(place.width()));
        verdictStrip->setGeometry(QRect(place.topLeft() + QPoint(0, extra), QSize(place.width(), height)));
        size.setHeight(qMax(size.height(), verdictStrip->geometry().bottom() + 1 + Layout::stripGap));
    }
    setFixedSize(size);
}
