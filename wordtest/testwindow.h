#pragma once

#include "wordtest/question.h"
#include "wordtest/spokenenglish.h"
#include "wordtest/wordtest.h"

#include <QWidget>

class EntryBox;
class QGroupBox;
class QLabel;
class VerdictBox;
class WordTest;

// The test window: asks ten questions, judges the answers, shows the result.
class TestWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TestWindow(WordTest& test, QWidget* parent = nullptr);

    // Starts a test in direction on the pair table made for it: shows the window
    // (its activation sets the start texts and has run when this returns), clears
    // the counters and asks question 1.
    void beginTest(Direction direction);
    // Starts a test of exactly these pairs (at most ten), each asked once, in direction;
    // the caption and the score count its questions.
    void beginTestOf(const std::vector<WordPair>& pairs, Direction direction);
    // [Speech] Auto: the English is spoken as the question is asked or judged.
    void setSpeaksAutomatically(bool automatic) { m_speaksAutomatically = automatic; }

signals:
    // F5, or a question or verdict that is heard: the shell has the English spoken.
    void speechRequested(const QString& english);
    // The window closed: the shell shows the main window.
    void mainWindowRequested();
    // S on a result: the window has closed, and the shell shows the learning record.
    void recordWindowRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window became active: after a Start, the texts of question 1.
    void prepareOnActivation();
    // Shows the window for a new test; its activation sets the start texts and
    // has run when this returns.
    void showForStart();
    // Draws the next question and shows it.
    void askNextQuestion();
    void answerChanged();
    bool submitAnswer();
    bool nextQuestionOrResult();
    // R on a result with missed pairs: a test of exactly those pairs.
    bool practiseMissedPairs();
    // O on a wrong verdict: the question counts as right.
    bool overruleVerdict();
    // Shows under the frame what the verdict needs said: the typed answer against the
    // expected one (with the offer to overrule when offerOverrule), or the lenient
    // rules that made the answer right; nothing for a verdict that needs none.
    void showVerdictStrip(const Verdict& verdict, bool offerOverrule);
    void hideVerdictStrip();
    // S on a result: the window closes and asks for the learning record.
    bool showRecord();
    // The texts, faces and focus that question 1 of a test starts from.
    void prepareFirstQuestion();
    void showVerdictFromStart();
    void returnToMainWindow();
    // Asks for the English that cue speaks, when it speaks any.
    void speak(SpeechCue cue);

    void showQuestion(const QuestionView& view);
    void showResult();
    void setLabelText(QLabel* label, const QString& text);
    void setHint(const QString& text);
    void setJudgementPrompt();
    void setQuestionLabelFont(const QString& face, int pixels, const QColor& colour);
    // Shows text in the question label at points, or smaller, or wrapped, so that it
    // is read whole.
    void showFittedQuestion(const QString& text, int points);
    // Fits the judgement box's text the same way.
    void fitVerdict();
    // Moves the controls under a wrapped question or verdict down, growing the frame
    // and the window; with texts on one line everything is where the layout puts it.
    void placeControls();

    WordTest& m_test;
    Direction m_direction = Direction::EnglishToJapanese;
    // Set by a Start; the activation that follows sets the start texts. Later
    // activations (coming back from another window mid-test) keep what is shown.
    bool m_startPending = false;
    bool m_speaksAutomatically = false;

    QGroupBox* m_frame = nullptr;
    QLabel* m_instructionLabel = nullptr;
    QLabel* m_questionLabel = nullptr;
    EntryBox* m_answerBox = nullptr;
    VerdictBox* m_verdictBox = nullptr;
    QLabel* m_hintLabel = nullptr;
    QLabel* m_practiceLabel = nullptr;
    QLabel* m_verdictStrip = nullptr;
    // The difference the strip shows, kept for its redrawing after an overrule.
    Verdict m_stripVerdict;
    QLabel* m_recordLabel = nullptr;
    // The height the window has taken in this test; it shrinks only as the test ends.
    int m_heightOfTest = 0;
};
