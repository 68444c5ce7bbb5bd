#include "wordtest/testwindow.h"

#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "wordtest/judge.h"
#include "wordtest/leniency.h"
#include "wordtest/testwindowlayout.h"
#include "wordtest/textfit.h"
#include "wordtest/verdictbox.h"
#include "wordtest/wordtest.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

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
// kept, nothing of the answers read as markup. A run typed in another width or case
// carries its tag (全角, 大文字, ...), as its characters may look the same. Each note
// of a lenient rule is a line of its own, broken only between its phrases, so that no
// word is cut in two; noteFont and width are the strip's.
QString stripMarkup(const Verdict& verdict, bool offerOverrule, const QFont& noteFont, int width)
{
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    if (verdict.correct) {
        QStringList sentences;
        for (const QStringList& phrases : leniencyNotePhrases(verdict.madeRightBy)) {
            QStringList lines;
            for (const QString& line : phraseLines(phrases, noteFont, width))
                lines << line.toHtmlEscaped();
            sentences << lines.join(QStringLiteral("<br>"));
        }
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(colourName(TestWindowLayout::noteColour), sentences.join(QStringLiteral("。<br>")));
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
        case DiffRun::OtherForm:
            html += QStringLiteral("<span style=\"color:%1; text-decoration:overline\">%2</span>"
                                   "<span style=\"color:%3\">〔%4〕</span>")
                        .arg(colourName(TestWindowLayout::otherFormColour), text,
                             colourName(TestWindowLayout::formTagColour), formTag(run.forms).toHtmlEscaped());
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
    made.take(m_frame, u"frame");
    made.take(m_instructionLabel, u"instructionLabel");
    made.take(m_questionLabel, u"questionLabel");
    made.take(m_answerBox, u"answerBox");
    made.take(m_verdictBox, u"verdictBox");
    made.take(m_hintLabel, u"hintLabel");
    made.take(m_practiceLabel, u"practiceLabel");
    made.take(m_recordLabel, u"recordLabel");
    m_practiceLabel->hide();
    m_recordLabel->hide();
    made.take(m_verdictStrip, u"verdictStrip");
    m_verdictStrip->setTextFormat(Qt::RichText);
    m_verdictStrip->setWordWrap(true);
    m_verdictStrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_verdictStrip->hide();

    m_answerBox->setFrame(false);
    m_answerBox->setInputMethod(EntryBox::InputMethod::Hiragana);
    m_answerBox->setAccessibleName(QStringLiteral("答え"));

    // Read-only, so it takes no typing, no composition and shows no caret; a plain
    // edit box, so that taking the focus never selects the verdict.
    m_verdictBox->setFrame(false);
    m_verdictBox->setReadOnly(true);
    m_verdictBox->setCursor(Qt::ArrowCursor);
    m_verdictBox->setAccessibleName(QStringLiteral("判定"));

    // The focus moves only between the answer box and the judgement box, the
    // layout's two tab stops; it starts in the answer box.
    m_answerBox->setFocus();

    connect(m_answerBox, &QLineEdit::textChanged, this, &TestWindow::answerChanged);
    connect(m_verdictBox, &QLineEdit::textChanged, this, &TestWindow::showVerdictFromStart);
    connect(m_verdictBox, &QLineEdit::textChanged, this, &TestWindow::fitVerdict);
    m_answerBox->setEnterHandler([this] { return submitAnswer(); });
    m_verdictBox->installEventFilter(this);
    m_answerBox->installEventFilter(this);
    m_questionLabel->installEventFilter(this);
    // F5 speaks the English of the question, wherever the focus is in the window.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] { speak(SpeechCue::Key); });
}

void TestWindow::speak(SpeechCue cue)
{
    const QString english = spokenEnglish(m_test, cue, m_speaksAutomatically);
    if (!english.isEmpty())
        emit speechRequested(english);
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
    // A new test: the window takes the height its first question needs.
    m_heightOfTest = 0;
    m_questionLabel->setFocusPolicy(Qt::NoFocus);
    m_verdictBox->setFocusPolicy(Qt::StrongFocus);
    m_practiceLabel->hide();
    m_recordLabel->hide();
    hideVerdictStrip();
    m_answerBox->setFocusPolicy(Qt::StrongFocus);
    m_answerBox->setInputMethod(inputMethodOf(answerInputOf(m_direction)));
    setHint(hintWhileEmpty);
    setQuestionLabelFont(pGothic, m_questionLabel->font().pixelSize(), Layout::questionColour);
    setJudgementPrompt();
    m_answerBox->setFocus();
}

void TestWindow::askNextQuestion()
{
    showQuestion(nextQuestion(m_test, m_direction));
    speak(SpeechCue::Asked);
}

void TestWindow::showQuestion(const QuestionView& view)
{
    m_frame->setTitle(view.caption);
    showFittedQuestion(view.question, view.questionPoints);
    // The question and the result are labels, which never take the focus; a screen
    // reader speaks the focused box with its description, so the question goes with
    // the answer box while it is asked, and the result with the judgement box.
    m_answerBox->setAccessibleDescription(view.question);
    m_verdictBox->setAccessibleDescription(QString());
    setPixelSize(m_answerBox, pointsToPixels(view.answerPoints));
    setLabelText(m_instructionLabel, view.instruction);
    m_answerBox->setInputMethod(inputMethodOf(view.answerInput));
    m_answerBox->setReadOnly(false);
    m_answerBox->setFocusPolicy(Qt::StrongFocus);
    m_answerBox->clear();
    hideVerdictStrip();
}

void TestWindow::answerChanged()
{
    // Only while a question waits for its answer; a verdict or the result on show stays.
    if (!m_test.isAwaitingAnswer())
        return;
    if (m_answerBox->text().isEmpty()) {
        m_verdictBox->setText(judgementPrompt);
        setHint(hintWhileEmpty);
    } else {
        m_verdictBox->clear();
        setHint(hintWhileTyped);
    }
}

bool TestWindow::submitAnswer()
{
    m_verdictBox->setFocus(Qt::TabFocusReason);
    // One judgement per question: after its verdict, Enter here only leads on.
    const std::optional<Verdict> verdict = m_test.judgeAnswer(m_answerBox->text());
    if (!verdict)
        return true;
    // The judged answer stays on show as typed: neither keys nor the input method
    // change it until the next question.
    m_answerBox->setReadOnly(true);
    m_answerBox->setInputMethod(EntryBox::InputMethod::Disabled);
    setHint(hintWhileJudged);
    m_verdictBox->setText(verdict->text);
    showVerdictStrip(*verdict, m_test.mayOverrule());
    speak(SpeechCue::Judged);
    return true;
}

bool TestWindow::overruleVerdict()
{
    const std::optional<QString> text = m_test.overrule();
    if (!text)
        return false;
    m_verdictBox->setText(*text);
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
    // A little narrower than the strip, for the label's own margins.
    m_verdictStrip->setText(stripMarkup(verdict, offerOverrule, m_verdictStrip->font(),
                                        Layout::placeOf(u"verdictStrip").width() - 8));
    const QString text = stripText(verdict, offerOverrule);
    m_verdictStrip->setAccessibleDescription(text);
    // The focus stays in the judgement box, so that is where a screen reader hears it.
    m_verdictBox->setAccessibleDescription(text);
    m_verdictStrip->show();
    placeControls();
}

void TestWindow::hideVerdictStrip()
{
    m_stripVerdict = {};
    m_verdictStrip->hide();
    m_verdictStrip->clear();
    m_verdictStrip->setAccessibleDescription(QString());
    m_verdictBox->setAccessibleDescription(QString());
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
        m_answerBox->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!m_test.isLastQuestion()) {
        m_answerBox->setFocus(Qt::TabFocusReason);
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
    setLabelText(m_instructionLabel, QString());
    m_answerBox->setText(QString());
    // The emptied answer box takes no focus while the result is shown, so that
    // Tab, Shift+Tab and the mouse leave the focus where Enter ends the test.
    m_answerBox->setFocusPolicy(Qt::NoFocus);
    m_verdictBox->setText(QString());
    hideVerdictStrip();
    const QString line = m_test.finish();
    m_frame->setTitle(resultCaption);
    setQuestionLabelFont(mincho, pointsToPixels(Layout::resultPoints), Layout::resultColour);
    setLabelText(m_questionLabel, line);
    m_answerBox->setAccessibleDescription(QString());
    m_verdictBox->setAccessibleDescription(QString());
    // The result line takes the focus, so that a screen reader speaks it as it does
    // every control the focus comes to (it speaks no change of a focused control's
    // description); Enter there ends the test. The judgement box takes no focus now.
    m_questionLabel->setFocusPolicy(Qt::StrongFocus);
    m_questionLabel->setFocus(Qt::OtherFocusReason);
    m_verdictBox->setFocusPolicy(Qt::NoFocus);
    setHint(hintWhileResult);
    m_practiceLabel->setVisible(!m_test.missedPairs().empty());
    m_recordLabel->show();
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
    m_verdictBox->setCursorPosition(0);
}

void TestWindow::returnToMainWindow()
{
    if (isVisible())
        emit mainWindowRequested();
}

bool TestWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool resultLine = watched == m_questionLabel && m_test.isFinished();
    if ((watched == m_verdictBox || resultLine) && event->type() == QEvent::KeyPress) {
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
    if (watched == m_answerBox && event->type() == QEvent::InputMethod && m_answerBox->isReadOnly())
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
    // The test has ended: the next one starts at the layout's height.
    m_heightOfTest = 0;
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
    setLabelText(m_hintLabel, text);
}

void TestWindow::setJudgementPrompt()
{
    setTextColour(m_verdictBox, Layout::judgementColour);
    m_verdictBox->setText(judgementPrompt);
}

void TestWindow::setQuestionLabelFont(const QString& face, int pixels, const QColor& colour)
{
    m_questionLabel->setFont(windowFont(face, pixels));
    setTextColour(m_questionLabel, colour);
    m_questionLabel->adjustSize();
}

void TestWindow::showFittedQuestion(const QString& text, int points)
{
    const FittedText fitted = fitText(text, m_questionLabel->font(), points, Layout::questionWidth);
    setPixelSize(m_questionLabel, pointsToPixels(fitted.points));
    setLabelText(m_questionLabel, fitted.lines.join(QLatin1Char('\n')));
    placeControls();
}

void TestWindow::fitVerdict()
{
    const FittedText fitted =
        fitText(m_verdictBox->text(), m_verdictBox->font(), Layout::verdictPoints, Layout::verdictWidth);
    setPixelSize(m_verdictBox, pointsToPixels(fitted.points));
    m_verdictBox->setWrappedLines(fitted.lines);
    placeControls();
}

void TestWindow::placeControls()
{
    const int questionExtra = qMax(0, m_questionLabel->height() - Layout::questionHeight);
    const QRect verdictPlace = Layout::placeOf(u"verdictBox");
    const int verdictExtra = qMax(0, m_verdictBox->wrappedHeight() - verdictPlace.height());
    const int extra = questionExtra + verdictExtra;

    m_answerBox->move(Layout::placeOf(u"answerBox").topLeft() + QPoint(0, questionExtra));
    m_verdictBox->setGeometry(verdictPlace.adjusted(0, questionExtra, 0, extra));
    m_hintLabel->move(Layout::placeOf(u"hintLabel").topLeft() + QPoint(0, extra));
    m_frame->resize(Layout::placeOf(u"frame").size() + QSize(0, extra));
    const QPoint practicePlace = Layout::placeOf(u"practiceLabel").topLeft() + QPoint(0, extra);
    m_practiceLabel->move(practicePlace);
    // The record's line takes the practice line's place, or the line under it.
    const bool recordBelow = !m_recordLabel->isHidden() && !m_practiceLabel->isHidden();
    m_recordLabel->move(practicePlace + QPoint(0, recordBelow ? Layout::lineUnderFrame : 0));
    QSize size = Layout::window.clientSize + QSize(0, extra + (recordBelow ? Layout::lineUnderFrame : 0));

    // The verdict strip (never shown with the result's lines) under the frame, as high
    // as its lines; the window holds it.
    if (!m_verdictStrip->isHidden()) {
        const QRect place = Layout::placeOf(u"verdictStrip");
        const int height = qMax(place.height(), m_verdictStrip->heightForWidth(place.width()));
        m_verdictStrip->setGeometry(QRect(place.topLeft() + QPoint(0, extra), QSize(place.width(), height)));
        // Room for a strip of a few lines at once, so that the verdicts that follow
        // fit without the window changing its height again.
        const int room = qMax(height, Layout::stripLines * m_verdictStrip->fontMetrics().lineSpacing());
        size.setHeight(qMax(size.height(), place.y() + extra + room + Layout::stripGap));
    }
    // One height through a test: the window grows when a question or verdict needs
    // more room (for ordinary words once, the first time the strip shows) and keeps
    // that height until the test ends, so that nothing jumps from question to question.
    m_heightOfTest = qMax(m_heightOfTest, size.height());
    size.setHeight(m_heightOfTest);
    setFixedSize(size);
}
