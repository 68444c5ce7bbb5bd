#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/windowframe.h"
#include "testsupport/keys.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordtest/directiondialog.h"
#include "wordtest/leniency.h"
#include "wordtest/testwindow.h"
#include "wordtest/verdictbox.h"
#include "wordtest/wordtest.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
const QString promptText = QStringLiteral("答えを入力してください");
const QString hintEmpty = QStringLiteral("わからない時は [ Enter ] を押してね");
const QString hintTyped = QStringLiteral("答えを入力したら  [ Enter ]  を押してね");
const QString hintJudged = QStringLiteral("[ Enter ] で次へ進みます");
const QString hintResult = QStringLiteral("[ Enter ] で終了します");
const QString right = QStringLiteral(" 正解です！");
const QColor yellow(255, 255, 0);
const QColor white(255, 255, 255);

// A label's text as it shows it (its markup read), lines ended by "\n".
QString shownText(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The next widget after widget that the Tab key can give the focus to.
QWidget* nextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// What a screen reader calls widget (AT-SPI reads it from here).
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// What a screen reader is told of widget besides its name (AT-SPI reads it from here).
QString accessibleDescription(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

}

class WordTestWindows : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installFontSubstitutions(); }

    void SetUp() override
    {
        setWordBook(12);
        dialog = std::make_unique<DirectionDialog>(test, book);
        window = std::make_unique<TestWindow>(test);
        // Start's move to the test window, as the shell wires it.
        QObject::connect(dialog.get(), &DirectionDialog::testRequested, window.get(), &TestWindow::beginTest);
        QObject::connect(dialog.get(), &DirectionDialog::mainWindowRequested, [this] { ++dialogRequests; });
        QObject::connect(window.get(), &TestWindow::mainWindowRequested, [this] { ++windowRequests; });

        startButton = widget<QPushButton>(*dialog, u"startButton");
        cancelButton = widget<QPushButton>(*dialog, u"cancelButton");
        frame = widget<QGroupBox>(*window, u"frame");
        instruction = widget<QLabel>(*window, u"instructionLabel");
        question = widget<QLabel>(*window, u"questionLabel");
        answerBox = widget<EntryBox>(*window, u"answerBox");
        judgement = widget<QLineEdit>(*window, u"verdictBox");
        hint = widget<QLabel>(*window, u"hintLabel");
        practiceLine = widget<QLabel>(*window, u"practiceLabel");
        ASSERT_TRUE(startButton && cancelButton && frame && instruction && question && answerBox && judgement && hint
                    && practiceLine);
    }

    void TearDown() override
    {
        window->hide();
        dialog->hide();
    }

    // count lines "wordK_ことばK", and every tenth line a note without "_".
    void setWordBook(int pairs, int notes = 0)
    {
        QStringList lines;
        expected.clear();
        for (int k = 0; k < pairs; ++k) {
            const QString english = QStringLiteral("word%1").arg(k);
            const QString japanese = QStringLiteral("ことば%1").arg(k);
            lines << english + QLatin1Char('_') + japanese;
            expected[english] = japanese;
            expected[japanese] = english;
        }
        for (int k = 0; k < notes; ++k)
            lines.insert(k * 3, QStringLiteral("note %1").arg(k));
        document.setPlainText(lines.join(QLatin1Char('\n')));
    }

    void openDialog()
    {
        showWindow(dialog.get(), FirstPlacement::CentreOnDesktop);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Opens the dialog, chooses the direction and presses Enter on startButton.
    void startTest(int itemIndex)
    {
        openDialog();
        if (dialog->itemIndex() != itemIndex) {
            const auto radios = dialog->findChildren<QRadioButton*>();
            QTest::mouseClick(radios.at(itemIndex), Qt::LeftButton, {}, QPoint(5, radios.at(itemIndex)->height() / 2));
            ASSERT_EQ(dialog->itemIndex(), itemIndex);
        }
        startButton->setFocus();
        ASSERT_TRUE(waitForFocus(startButton));
        pressKey(Qt::Key_Return);
        ASSERT_TRUE(window->isVisible());
        ASSERT_TRUE(waitForFocus(answerBox));
    }

    QString answerToQuestion() const { return expected.at(question->text()); }

    // Answers the question on show (right, or with the given text) and checks the verdict.
    void answer(const QString& typed)
    {
        ASSERT_TRUE(waitForFocus(answerBox));
        typeText(typed);
        EXPECT_EQ(answerBox->text(), typed);
        EXPECT_EQ(judgement->text(), typed.isEmpty() ? promptText : QString());
        EXPECT_EQ(hint->text(), typed.isEmpty() ? hintEmpty : hintTyped);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), judgement);
        EXPECT_EQ(hint->text(), hintJudged);
        EXPECT_EQ(textColour(judgement), white);
        // The question stays with the answer box while its verdict is shown (whole,
        // not cut into the lines the label shows it on).
        EXPECT_EQ(accessibleDescription(answerBox), QString(question->text()).remove(u'\n'));
        // The judgement box, where the focus stays, carries what the strip under the
        // frame says, and nothing while no strip is shown.
        const auto* strip = widget<QLabel>(*window, u"verdictStrip");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(accessibleDescription(judgement), strip->isVisible() ? strip->accessibleDescription() : QString());
    }

    void checkQuestion(int number, int itemIndex)
    {
        const bool englishAsked = itemIndex == 0;
        EXPECT_EQ(test.questionCount(), number);
        EXPECT_EQ(frame->title(), QStringLiteral(" 問題 %1 ").arg(number));
        EXPECT_EQ(instruction->text(), englishAsked ? QStringLiteral("次の英語に対応する日本語を答えなさい。")
                                                    : QStringLiteral("次の日本語に対応する英語を答えなさい。"));
        EXPECT_EQ(question->font().family(), pGothic);
        EXPECT_EQ(question->font().pixelSize(), englishAsked ? 21 : 16);
        EXPECT_EQ(textColour(question), yellow);
        EXPECT_EQ(answerBox->font().pixelSize(), englishAsked ? 16 : 21);
        EXPECT_EQ(answerBox->inputMethod(),
                  englishAsked ? EntryBox::InputMethod::Hiragana : EntryBox::InputMethod::Disabled);
        EXPECT_EQ(answerBox->inputMethodQuery(Qt::ImEnabled).toBool(), englishAsked);
        EXPECT_TRUE(answerBox->text().isEmpty());
        EXPECT_FALSE(answerBox->isReadOnly());
        EXPECT_EQ(judgement->text(), promptText);
        EXPECT_EQ(textColour(judgement), white);
        EXPECT_EQ(hint->text(), hintEmpty);
        EXPECT_TRUE(expected.count(question->text())) << question->text().toStdString();
        // The question, a label, is spoken with the focused answer box.
        EXPECT_EQ(accessibleDescription(answerBox), question->text());
        EXPECT_EQ(accessibleDescription(judgement), QString());
    }

    // Answers the questions from the one on show up to the last, wrong (with
    // "x") at the numbers in wrongAt, then presses Enter to the result.
    void answerToTheResult(int questions, std::set<int> wrongAt = {})
    {
        for (int n = test.questionCount(); n <= questions; ++n) {
            answer(wrongAt.count(n) ? QStringLiteral("x") : answerToQuestion());
            pressKey(Qt::Key_Return);
        }
        ASSERT_TRUE(test.isFinished());
        ASSERT_EQ(QApplication::focusWidget(), question);
    }

    WordTest test;
    const std::shared_ptr<WordBookDocument> book = std::make_shared<WordBookDocument>();
    QTextDocument& document = *book->document();
    std::map<QString, QString> expected;
    std::unique_ptr<DirectionDialog> dialog;
    std::unique_ptr<TestWindow> window;
    int dialogRequests = 0;
    int windowRequests = 0;

    QPushButton* startButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QGroupBox* frame = nullptr;
    QLabel* instruction = nullptr;
    QLabel* question = nullptr;
    EntryBox* answerBox = nullptr;
    QLineEdit* judgement = nullptr;
    QLabel* hint = nullptr;
    QLabel* practiceLine = nullptr;
};

class WholeTest : public WordTestWindows, public ::testing::WithParamInterface<int>
{
};

TEST_P(WholeTest, TenQuestionsVerdictsResultAndAFreshSecondTest)
{
    const int itemIndex = GetParam();
    startTest(itemIndex);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(test.correctCount(), 0);

    for (int n = 1; n <= 10; ++n) {
        checkQuestion(n, itemIndex);
        const QString rightAnswer = answerToQuestion();
        switch (n) {
        case 3:  // nothing typed
            answer(QString());
            EXPECT_EQ(judgement->text(), QStringLiteral(" 正解は [ ") + rightAnswer + QStringLiteral(" ]"));
            break;
        case 5:  // letter case or a trailing ideographic space
            answer(itemIndex == 0 ? rightAnswer + QStringLiteral("　") : rightAnswer.toUpper());
            EXPECT_EQ(judgement->text(), QStringLiteral(" 残念！ 正解は [ ") + rightAnswer + QStringLiteral(" ]"));
            break;
        case 8:  // spaces only
            answer(QStringLiteral("  "));
            EXPECT_EQ(judgement->text(), QStringLiteral(" 残念！ 正解は [ ") + rightAnswer + QStringLiteral(" ]"));
            break;
        case 9:  // spaces around the answer
            answer(QStringLiteral("  ") + rightAnswer + QStringLiteral(" "));
            EXPECT_EQ(judgement->text(), right);
            break;
        default:
            answer(rightAnswer);
            EXPECT_EQ(judgement->text(), right);
        }
        pressKey(Qt::Key_Return);
    }

    // The tenth Enter after the verdict shows the result.
    EXPECT_EQ(frame->title(), QStringLiteral(" テスト結果発表 "));
    EXPECT_EQ(question->text(), QStringLiteral("7 問正解  70 点です。"));
    // The result line takes the focus, so that a screen reader speaks it; no question
    // is asked and no verdict is told.
    EXPECT_EQ(QApplication::focusWidget(), question);
    EXPECT_EQ(accessibleName(question), QStringLiteral("7 問正解  70 点です。"));
    EXPECT_EQ(accessibleDescription(judgement), QString());
    EXPECT_EQ(accessibleDescription(answerBox), QString());
    EXPECT_EQ(question->font().family(), mincho);
    EXPECT_EQ(question->font().pixelSize(), 24);
    EXPECT_EQ(textColour(question), white);
    EXPECT_TRUE(instruction->text().isEmpty());
    EXPECT_TRUE(answerBox->text().isEmpty());
    EXPECT_TRUE(judgement->text().isEmpty());
    EXPECT_EQ(hint->text(), hintResult);
    EXPECT_TRUE(test.isFinished());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(windowRequests, 0);

    // The last Enter closes the window and asks for the main window.
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(windowRequests, 1);
    EXPECT_EQ(dialogRequests, 0);

    // A second test starts fresh; Start has set the question face and colour
    // before it returns.
    openDialog();
    EXPECT_EQ(dialog->itemIndex(), itemIndex);
    ASSERT_TRUE(waitForFocus(startButton));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(test.correctCount(), 0);
    checkQuestion(1, itemIndex);
    EXPECT_EQ(windowRequests, 1);
}

TEST_P(WholeTest, RPractisesTheThreeMissedQuestionsThenWhatIsStillMissed)
{
    const int itemIndex = GetParam();
    const QString tenQuestions = QStringLiteral("単語のテスト　・・・出題１０問 ");
    startTest(itemIndex);
    EXPECT_EQ(window->windowTitle(), tenQuestions);
    std::set<QString> missed;
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FALSE(practiceLine->isVisible());
        const bool wrong = n == 2 || n == 5 || n == 9;
        if (wrong)
            missed.insert(question->text());
        answer(wrong ? (n == 5 ? QString() : QStringLiteral("x")) : answerToQuestion());
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(question->text(), QStringLiteral("7 問正解  70 点です。"));
    EXPECT_EQ(hint->text(), hintResult);

    // The practice line lies in the strip under the frame, in the hint's font and colour.
    EXPECT_TRUE(practiceLine->isVisible());
    EXPECT_EQ(practiceLine->text(), QStringLiteral("[ R ] で間違えた問題をもう一度"));
    EXPECT_EQ(practiceLine->font().family(), hint->font().family());
    EXPECT_EQ(practiceLine->font().pixelSize(), hint->font().pixelSize());
    EXPECT_EQ(textColour(practiceLine), textColour(hint));
    EXPECT_EQ(practiceLine->parentWidget(), window.get());
    EXPECT_GT(practiceLine->y(), frame->geometry().bottom());
    EXPECT_LE(practiceLine->geometry().bottom(), window->height());
    EXPECT_LE(practiceLine->geometry().right(), window->width());

    // r: the three missed questions, each once, in the same direction and flow.
    pressKey(Qt::Key_R);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題３問 "));
    EXPECT_FALSE(practiceLine->isVisible());
    QString stillMissed;
    for (int n = 1; n <= 3; ++n) {
        checkQuestion(n, itemIndex);
        EXPECT_EQ(missed.erase(question->text()), 1u) << question->text().toStdString();
        if (n == 2)
            stillMissed = question->text();
        answer(n == 2 ? QStringLiteral("x") : answerToQuestion());
        pressKey(Qt::Key_Return);
    }
    EXPECT_TRUE(missed.empty());
    EXPECT_EQ(frame->title(), QStringLiteral(" テスト結果発表 "));
    EXPECT_EQ(question->text(), QStringLiteral("2 問正解  66 点です。"));
    EXPECT_EQ(QApplication::focusWidget(), question);
    EXPECT_TRUE(practiceLine->isVisible());

    // R (Shift): a practice of the one still missed.
    QTest::keyClick(question, Qt::Key_R, Qt::ShiftModifier);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題１問 "));
    checkQuestion(1, itemIndex);
    EXPECT_EQ(question->text(), stillMissed);
    answer(answerToQuestion());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(question->text(), QStringLiteral("1 問正解  100 点です。"));

    // Nothing missed: no line, and R does nothing; Enter still ends.
    EXPECT_FALSE(practiceLine->isVisible());
    pressKey(Qt::Key_R);
    EXPECT_TRUE(test.isFinished());
    EXPECT_EQ(question->text(), QStringLiteral("1 問正解  100 点です。"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題１問 "));
    EXPECT_EQ(windowRequests, 0);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(windowRequests, 1);

    // The next test asks ten again.
    startTest(itemIndex);
    EXPECT_EQ(window->windowTitle(), tenQuestions);
    checkQuestion(1, itemIndex);
    EXPECT_FALSE(practiceLine->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothDirections, WholeTest, ::testing::Values(0, 1));

TEST_F(WordTestWindows, RAfterATestWithoutMissesOrBeforeTheResultDoesNothing)
{
    startTest(0);
    // Before the result, R in the judgement box neither practises nor moves on.
    answer(QStringLiteral("x"));
    pressKey(Qt::Key_R);
    EXPECT_EQ(test.questionCount(), 1);
    EXPECT_EQ(hint->text(), hintJudged);
    pressKey(Qt::Key_Return);
    window->close();

    // A test with no miss after the first: nothing to practise.
    startTest(0);
    answerToTheResult(10);
    EXPECT_EQ(question->text(), QStringLiteral("10 問正解  100 点です。"));
    EXPECT_FALSE(practiceLine->isVisible());
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
        QTest::keyClick(judgement, Qt::Key_R, modifiers);
    EXPECT_TRUE(test.isFinished());
    EXPECT_EQ(frame->title(), QStringLiteral(" テスト結果発表 "));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題１０問 "));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
}

namespace {
const QString overruleOffer = QStringLiteral("[ O ] 正解にする");
const QString overruled = QStringLiteral(" 正解にしました");
}

// The strip under the frame after a wrong answer: the typed answer against the right
// one and the offer to count it; O counts it once, for the score and the practice.
TEST_F(WordTestWindows, AWrongAnswerShowsItsDifferenceAndOCountsItOnce)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    test.setRandomSource([](int) { return 0; });  // word0, word1, ... in order
    startTest(1);
    EXPECT_FALSE(strip->isVisible());

    // Question 1: "wrd0x" for "word0".
    answer(QStringLiteral("wrd0x"));
    EXPECT_EQ(judgement->text(), QStringLiteral(" 残念！ 正解は [ word0 ]"));
    ASSERT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->text().contains(overruleOffer));
    const QString difference =
        QStringLiteral("あなたの答え「wrd0x」　正解「word0」　余分な文字「x」　足りない文字「o」");
    EXPECT_EQ(judgement->accessibleDescription(), difference + QStringLiteral("　") + overruleOffer);
    EXPECT_EQ(strip->accessibleDescription(), judgement->accessibleDescription());
    // The practice line's place and font, inside the grown window.
    EXPECT_EQ(strip->pos().x(), practiceLine->pos().x());
    EXPECT_GT(strip->y(), frame->geometry().bottom());
    EXPECT_EQ(strip->font().family(), practiceLine->font().family());
    EXPECT_EQ(strip->font().pixelSize(), practiceLine->font().pixelSize());
    EXPECT_LE(strip->geometry().bottom(), window->height());
    EXPECT_LE(strip->geometry().right(), window->width());
    EXPECT_EQ(frame->geometry(), QRect(16, 16, 320, 200));
    // The window grew once, with room for a strip of four lines.
    const QSize grown = window->size();
    EXPECT_EQ(grown.width(), 352);
    EXPECT_GE(grown.height(), strip->y() + 4 * strip->fontMetrics().lineSpacing());

    pressKey(Qt::Key_O);
    EXPECT_EQ(judgement->text(), overruled);
    EXPECT_EQ(test.correctCount(), 1);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(strip->text().contains(overruleOffer));
    EXPECT_EQ(judgement->accessibleDescription(), difference);
    EXPECT_EQ(hint->text(), hintJudged);
    // Once per question, o or O.
    pressKey(Qt::Key_O);
    QTest::keyClick(judgement, Qt::Key_O, Qt::ShiftModifier);
    EXPECT_EQ(test.correctCount(), 1);
    EXPECT_EQ(judgement->text(), overruled);

    // Enter leads on as ever; the next question has no strip, and the window keeps its
    // height for the rest of the test, whatever the verdicts.
    EXPECT_EQ(window->size(), grown);
    pressKey(Qt::Key_Return);
    checkQuestion(2, 1);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(judgement->accessibleDescription().isEmpty());
    EXPECT_EQ(window->size(), grown);
    EXPECT_EQ(frame->geometry(), QRect(16, 16, 320, 200));

    // A right answer: no strip, and O changes nothing.
    answer(answerToQuestion());
    EXPECT_FALSE(strip->isVisible());
    pressKey(Qt::Key_O);
    EXPECT_EQ(judgement->text(), right);
    EXPECT_EQ(test.correctCount(), 2);
    pressKey(Qt::Key_Return);

    // Nothing typed: no strip, nothing to overrule.
    answer(QString());
    EXPECT_FALSE(strip->isVisible());
    pressKey(Qt::Key_O);
    EXPECT_EQ(judgement->text(), QStringLiteral(" 正解は [ word2 ]"));
    EXPECT_EQ(test.correctCount(), 2);
    pressKey(Qt::Key_Return);

    // While answering, o is typing in the answer box, and O in the judgement box
    // before the verdict does nothing.
    pressKey(Qt::Key_O);
    EXPECT_EQ(answerBox->text(), QStringLiteral("o"));
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(judgement));
    pressKey(Qt::Key_O);
    EXPECT_EQ(test.correctCount(), 2);
    EXPECT_TRUE(judgement->text().isEmpty());
    EXPECT_FALSE(strip->isVisible());
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(answerBox));
    pressKey(Qt::Key_Backspace);
    // A wrong answer left as it is.
    answer(QStringLiteral("x"));
    EXPECT_TRUE(strip->isVisible());
    pressKey(Qt::Key_Return);

    answerToTheResult(10);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(window->size(), grown);
    // Overruled, right, empty, wrong, six right: 8 right, and the two still missed to practise.
    EXPECT_EQ(question->text(), QStringLiteral("8 問正解  80 点です。"));
    EXPECT_TRUE(practiceLine->isVisible());
    pressKey(Qt::Key_R);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題２問 "));
    std::set<QString> practised;
    for (int n = 1; n <= 2; ++n) {
        practised.insert(question->text());
        answer(answerToQuestion());
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(practised, (std::set<QString>{QStringLiteral("ことば2"), QStringLiteral("ことば3")}));

    // The test's end gives the window its layout's height back.
    pressKey(Qt::Key_Return);
    ASSERT_FALSE(window->isVisible());
    startTest(1);
    EXPECT_EQ(window->size(), QSize(352, 236));
}

TEST_F(WordTestWindows, OverrulingEveryMissLeavesNothingToPractise)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    startTest(0);
    for (int n = 1; n <= 10; ++n) {
        if (n % 3 == 0) {
            answer(answerToQuestion() + QStringLiteral("ね"));
            EXPECT_TRUE(strip->isVisible());
            pressKey(Qt::Key_O);
            EXPECT_EQ(judgement->text(), overruled);
        } else {
            answer(answerToQuestion());
        }
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(question->text(), QStringLiteral("10 問正解  100 点です。"));
    EXPECT_FALSE(practiceLine->isVisible());
    EXPECT_FALSE(strip->isVisible());
}

// A rule the learner turned on makes an answer right, and the strip says which.
TEST_F(WordTestWindows, ALenientRightAnswerNamesItsRuleAndOffersNothing)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    JudgingRules rules;
    rules.ignoreCase = true;
    test.setJudgingRules(rules);
    startTest(1);
    answer(answerToQuestion().toUpper());
    EXPECT_EQ(judgement->text(), right);
    EXPECT_EQ(test.correctCount(), 1);
    ASSERT_TRUE(strip->isVisible());
    const QString note = QStringLiteral("大文字・小文字の違いは区別しませんでした");
    EXPECT_TRUE(shownText(strip).remove(u'\n').contains(note)) << shownText(strip).toStdString();
    EXPECT_FALSE(strip->text().contains(overruleOffer));
    EXPECT_EQ(judgement->accessibleDescription(), note);
    pressKey(Qt::Key_O);
    EXPECT_EQ(judgement->text(), right);
    EXPECT_EQ(test.correctCount(), 1);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(strip->isVisible());

    // Right as typed: no note.
    answer(answerToQuestion());
    EXPECT_FALSE(strip->isVisible());
}

// Characters typed in another width or case look alike or read as a wholly other
// word; the strip tags each such run with what differs, and says so in words.
TEST_F(WordTestWindows, TheStripTagsARunTypedInAnotherWidthOrCase)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    struct Case
    {
        QString entry;
        QString typed;
        QString shown;      // the strip's first line
        QString described;  // the end of what the judgement box says of it
    };
    const Case cases[] = {
        {u"ancient_古代の"_qs, u"ａｎｃｉｅｎｔ"_qs, u"ａｎｃｉｅｎｔ〔全角〕"_qs, u"形の違う文字「ａｎｃｉｅｎｔ」は全角"_qs},
        {u"flower_花"_qs, u"FLOWER"_qs, u"FLOWER〔大文字〕"_qs, u"形の違う文字「FLOWER」は大文字"_qs},
        {u"Tokyo_東京"_qs, u"tokyo"_qs, u"t〔小文字〕okyo"_qs, u"形の違う文字「t」は小文字"_qs},
        {u"ＣＤ_シーディー"_qs, u"CD"_qs, u"CD〔半角〕"_qs, u"形の違う文字「CD」は半角"_qs},
        {u"ice cream_アイスクリーム"_qs, u"Ｉｃｅ　cream"_qs, u"Ｉ〔全角・大文字〕ｃｅ　〔全角〕cream"_qs,
         u"形の違う文字「Ｉ」は全角・大文字、「ｃｅ　」は全角"_qs},
        {u"apple_りんご"_qs, u"APLE"_qs, u"AP〔大文字〕pLE〔大文字〕"_qs,
         u"足りない文字「p」　形の違う文字「AP」は大文字、「LE」は大文字"_qs},
    };
    QStringList lines;
    for (const Case& c : cases)
        lines << c.entry;
    setWordBook(10);
    document.setPlainText(lines.join(u'\n') + u'\n' + document.toPlainText());
    test.setRandomSource([](int) { return 0; });  // the pairs in the book's order
    startTest(1);
    for (const Case& c : cases) {
        answer(c.typed);
        ASSERT_TRUE(strip->isVisible()) << c.entry.toStdString();
        EXPECT_EQ(shownText(strip).split(u'\n').first(), c.shown) << c.entry.toStdString();
        EXPECT_TRUE(judgement->accessibleDescription().contains(c.described + QStringLiteral("　") + overruleOffer))
            << judgement->accessibleDescription().toStdString();
        pressKey(Qt::Key_Return);
    }
}

// Through a test the window keeps one height: it grows when the strip first shows
// and then holds a wrong answer's difference, the lenient rules' notes and nothing
// alike; each note is a line of its own, broken between its phrases only.
TEST_F(WordTestWindows, TheWindowGrowsOnceAndNotesBreakBetweenPhrases)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    JudgingRules rules;
    rules.ignoreCase = true;
    rules.ignoreWidth = true;
    rules.optionalParts = true;
    test.setJudgingRules(rules);
    setWordBook(10);
    document.setPlainText(QStringLiteral("take (a) look_見る\n") + document.toPlainText());
    test.setRandomSource([](int) { return 0; });
    startTest(1);
    EXPECT_EQ(window->size(), QSize(352, 236));
    // take (a) look: right by leaving out the brackets, in full-width capitals.
    answer(QStringLiteral("ＴＡＫＥ　ＬＯＯＫ"));
    ASSERT_TRUE(strip->isVisible());
    const QSize grown = window->size();
    EXPECT_GT(grown.height(), 236);
    // Three notes, each on lines of its own, every line made of whole phrases.
    const JudgingRules madeRightBy{true, true, false, false, true};
    EXPECT_EQ(judgement->accessibleDescription(), leniencyNote(madeRightBy));
    QStringList phrases;
    for (const QStringList& sentence : leniencyNotePhrases(madeRightBy))
        phrases << sentence;
    const QStringList noteLines = shownText(strip).split(u'\n');
    EXPECT_GE(noteLines.size(), 3);
    QString notes;
    for (QString line : noteLines) {
        notes += line;
        if (line.endsWith(u'。'))
            line.chop(1);
        for (bool found = true; found && !line.isEmpty();) {
            found = false;
            for (const QString& phrase : phrases) {
                if (line.startsWith(phrase)) {
                    line.remove(0, phrase.size());
                    found = true;
                }
            }
        }
        EXPECT_TRUE(line.isEmpty()) << "a line ends inside a phrase: " << shownText(strip).toStdString();
    }
    EXPECT_EQ(notes, leniencyNote(madeRightBy));
    EXPECT_LE(strip->geometry().bottom(), window->height());
    const QString answers[] = {u"x"_qs, u"word1"_qs, u"ｗｏｒｄ"_qs, u"WORD3"_qs, u"wordd4 and more"_qs, QString(),
                               u"word6"_qs, u"wrd7"_qs, u"word8"_qs};
    for (const QString& typed : answers) {
        pressKey(Qt::Key_Return);
        EXPECT_EQ(window->size(), grown);
        answer(typed);
        EXPECT_EQ(window->size(), grown) << typed.toStdString();
        if (strip->isVisible()) {
            EXPECT_LE(strip->geometry().bottom(), window->height()) << typed.toStdString();
        }
    }
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(test.isFinished());
    EXPECT_EQ(window->size(), grown);
}

// A long wrong answer's difference wraps inside the window, which grows to hold it.
TEST_F(WordTestWindows, ALongDifferenceWrapsInsideTheGrownWindow)
{
    auto* strip = widget<QLabel>(*window, u"verdictStrip");
    ASSERT_NE(strip, nullptr);
    QString english;
    while (english.size() < 200)
        english += QStringLiteral("take <b>care</b> of it & ");
    setWordBook(10);
    document.setPlainText(QStringLiteral("phrase_") + english + u'\n' + document.toPlainText());
    test.setRandomSource([](int) { return 0; });
    startTest(0);
    answer(QStringLiteral("z"));
    ASSERT_TRUE(strip->isVisible());
    EXPECT_GT(strip->height(), 3 * strip->fontMetrics().height());
    EXPECT_GT(window->height(), 236);
    EXPECT_LE(strip->geometry().bottom(), window->height());
    EXPECT_LE(strip->geometry().right(), window->width());
    EXPECT_EQ(window->width(), 352);
    // The entry's markup is text: read back whole.
    EXPECT_TRUE(judgement->accessibleDescription().contains(english.trimmed()));
    // The next question keeps the grown height.
    const QSize grown = window->size();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->size(), grown);
}

TEST_F(WordTestWindows, NinePairsAreRefusedWithAMessageAndTheDialogStays)
{
    setWordBook(9, 1);
    openDialog();
    dialog->setItemIndex(1);
    ASSERT_TRUE(waitForFocus(startButton));

    QString boxText, boxTitle;
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    qsizetype boxButtons = 0;
    {
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            boxText = box->text();
            boxTitle = box->windowTitle();
            boxIcon = box->icon();
            boxButtons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        pressKey(Qt::Key_Return);
    }

    EXPECT_EQ(boxText, QStringLiteral("単語が１０個以上ありません。"));
    EXPECT_EQ(boxTitle, QStringLiteral("エラー"));
    EXPECT_EQ(boxIcon, QMessageBox::NoIcon);
    EXPECT_EQ(boxButtons, 1);
    EXPECT_EQ(test.pairs().size(), 9);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialog->itemIndex(), 1);
    EXPECT_TRUE(waitForFocus(startButton));
    EXPECT_EQ(dialogRequests, 0);

    // Cancel then brings the main window back.
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialogRequests, 1);
}

TEST_F(WordTestWindows, TenPairsStartATest)
{
    setWordBook(10, 3);
    startTest(0);
    checkQuestion(1, 0);
}

TEST_F(WordTestWindows, EntriesThatLookLikeMarkupAreShownAsTyped)
{
    QStringList lines;
    for (int k = 0; k < 10; ++k)
        lines << QStringLiteral("take <a> look %1_<b>見る</b>").arg(k);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    startTest(0);

    // Drawn as markup, "<a>" would vanish and the label would be narrower than the text.
    ASSERT_TRUE(question->text().startsWith(QStringLiteral("take <a> look")));
    EXPECT_GE(question->sizeHint().width(), question->fontMetrics().horizontalAdvance(question->text()));
}

TEST_F(WordTestWindows, ClosingDuringQuestionFiveAndStartingAgainBeginsAtQuestionOne)
{
    startTest(1);
    for (int n = 1; n <= 4; ++n) {
        answer(answerToQuestion());
        pressKey(Qt::Key_Return);
    }
    checkQuestion(5, 1);
    answer(answerToQuestion());
    EXPECT_EQ(test.correctCount(), 5);

    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(windowRequests, 1);

    startTest(1);
    EXPECT_EQ(test.correctCount(), 0);
    checkQuestion(1, 1);
    // The answer box takes typing again.
    typeText(QStringLiteral("abc"));
    EXPECT_EQ(answerBox->text(), QStringLiteral("abc"));
}

TEST_F(WordTestWindows, EachQuestionIsJudgedOnceAndNeverSkipped)
{
    startTest(1);

    // Enter in the judgement box before a verdict leads back to the answer box.
    typeText(answerToQuestion());
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(judgement));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(test.questionCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), answerBox);
    EXPECT_EQ(hint->text(), hintTyped);

    // Enter twice in the answer box counts once.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(judgement->text(), right);
    EXPECT_EQ(test.correctCount(), 1);
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(answerBox));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(test.correctCount(), 1);
    EXPECT_EQ(judgement->text(), right);
    EXPECT_EQ(QApplication::focusWidget(), judgement);

    // The judged answer cannot be changed.
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(answerBox));
    const QString judged = answerBox->text();
    typeText(QStringLiteral("x"));
    EXPECT_EQ(answerBox->text(), judged);
    EXPECT_EQ(judgement->text(), right);
}

TEST_F(WordTestWindows, ComingBackFromAnotherWindowKeepsTheVerdictAndTheResult)
{
    QWidget otherWindow;
    otherWindow.resize(100, 100);
    auto visitOtherWindow = [&] {
        showWindow(&otherWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    };

    startTest(0);
    for (int n = 1; n <= 10; ++n) {
        answer(n == 4 ? QStringLiteral("だめ") : answerToQuestion());
        const QString verdict = judgement->text();
        visitOtherWindow();
        EXPECT_EQ(judgement->text(), verdict);
        EXPECT_EQ(hint->text(), hintJudged);
        EXPECT_TRUE(waitForFocus(judgement));
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(question->text(), QStringLiteral("9 問正解  90 点です。"));
    visitOtherWindow();
    EXPECT_EQ(question->text(), QStringLiteral("9 問正解  90 点です。"));
    EXPECT_EQ(textColour(question), white);
    EXPECT_EQ(hint->text(), hintResult);
    EXPECT_TRUE(waitForFocus(question));
}

TEST_F(WordTestWindows, DialogKeysFocusDirectionAndClosing)
{
    openDialog();
    EXPECT_TRUE(waitForFocus(startButton));

    // Escape does nothing; Space presses the focused button.
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(cancelButton));
    pressKey(Qt::Key_Space);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialogRequests, 1);

    // It reopens with the focus where it was; the chosen direction stays.
    openDialog();
    EXPECT_TRUE(waitForFocus(cancelButton));
    // Tab goes on to the chosen direction, then round to startButton.
    const auto radios = dialog->findChildren<QRadioButton*>();
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitForFocus(radios.at(0)));
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitForFocus(startButton));
    auto* second = radios.at(1);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, second->height() / 2));
    EXPECT_EQ(dialog->itemIndex(), 1);

    // A close request from outside is handled like Cancel.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialogRequests, 2);
    openDialog();
    EXPECT_EQ(dialog->itemIndex(), 1);
    EXPECT_FALSE(window->isVisible());

    // Enter on Cancel presses it too.
    cancelButton->setFocus();
    ASSERT_TRUE(waitForFocus(cancelButton));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialogRequests, 3);
}

TEST_F(WordTestWindows, TabEntersTheDirectionGroupAtTheChosenItem)
{
    const auto radios = dialog->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    struct TabCase
    {
        int chosen;
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    const TabCase cases[] = {
        {0, cancelButton, Qt::Key_Tab, radios[0]},
        {1, cancelButton, Qt::Key_Tab, radios[1]},
        {0, startButton, Qt::Key_Backtab, radios[0]},
        {1, startButton, Qt::Key_Backtab, radios[1]},
        {1, radios[1], Qt::Key_Tab, startButton},
        {1, radios[1], Qt::Key_Backtab, cancelButton},
        {0, radios[0], Qt::Key_Backtab, cancelButton},
    };
    openDialog();
    for (const TabCase& c : cases) {
        dialog->setItemIndex(c.chosen);
        c.from->setFocus();
        ASSERT_TRUE(waitForFocus(c.from));
        pressKey(c.key);
        EXPECT_TRUE(waitForFocus(c.to)) << c.chosen << " " << c.from->objectName().toStdString() << " "
                                        << QApplication::focusWidget()->metaObject()->className();
        EXPECT_EQ(dialog->itemIndex(), c.chosen);
    }

    // In the group the arrow keys change the direction.
    dialog->setItemIndex(1);
    cancelButton->setFocus();
    ASSERT_TRUE(waitForFocus(cancelButton));
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(dialog->itemIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), radios[0]);
}

TEST_F(WordTestWindows, EitherEnterKeyPressesTheFocusedButton)
{
    struct KeyCase
    {
        QPushButton* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const KeyCase cases[] = {
        {startButton, Qt::Key_Return, Qt::NoModifier},
        {startButton, Qt::Key_Enter, Qt::KeypadModifier},
        {cancelButton, Qt::Key_Return, Qt::NoModifier},
        {cancelButton, Qt::Key_Enter, Qt::KeypadModifier},
    };
    int cancels = 0;
    for (const KeyCase& c : cases) {
        openDialog();
        c.button->setFocus();
        ASSERT_TRUE(waitForFocus(c.button));
        QTest::keyClick(c.button, c.key, c.modifiers);
        EXPECT_FALSE(dialog->isVisible()) << c.button->objectName().toStdString() << " " << c.key;
        if (c.button == startButton) {
            EXPECT_TRUE(window->isVisible()) << c.key;
            EXPECT_EQ(test.questionCount(), 1) << c.key;
            window->close();
        } else {
            EXPECT_FALSE(window->isVisible()) << c.key;
            EXPECT_EQ(dialogRequests, ++cancels) << c.key;
        }
    }
}

TEST_F(WordTestWindows, OnTheResultTheFocusStaysWhereEnterEndsTheTest)
{
    startTest(1);
    answerToTheResult(10);

    // Neither Tab, Shift+Tab nor a click strands the focus in the emptied answer box or
    // the emptied judgement box: it stays on the result line.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::ShiftModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier},
                                         std::pair{Qt::Key_Tab, Qt::NoModifier}}) {
        pressKey(key, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), question) << int(key) << " " << int(modifiers);
    }
    QTest::mouseClick(answerBox, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), question);
    QTest::mouseClick(judgement, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), question);

    pressKey(Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(windowRequests, 1);

    // The next test's answer box takes the focus and Tab again.
    startTest(1);
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitForFocus(judgement));
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(waitForFocus(answerBox));
}

class LongTexts : public WordTestWindows, public ::testing::WithParamInterface<int>
{
};

// Halves of 255 CP932 bytes: the question and the right answer are read whole,
// at 9 pt on several lines, and the window grows to hold them; the next short
// question is drawn exactly as the layout puts it.
TEST_P(LongTexts, QuestionAndVerdictOf255BytesAreShownWhole)
{
    const int itemIndex = GetParam();
    QString english;
    while (english.size() < 255)
        english += QStringLiteral("I would rather not say anything about it. ");
    english.truncate(255);
    QString japanese = QStringLiteral("延");
    while (japanese.size() < 127)
        japanese += QStringLiteral("期する、先延ばしにする（例：会議を延期する）").at(japanese.size() % 21);
    japanese += u'x';  // 127 two-byte characters and one byte
    const QString medium = QStringLiteral("I would rather not say anything");
    setWordBook(10);
    document.setPlainText(english + u'_' + japanese + u'\n' + medium + QStringLiteral("_言いたくない\n")
                          + document.toPlainText());
    test.setRandomSource([](int) { return 0; });  // the pairs in the book's order

    startTest(itemIndex);
    const QString asked = itemIndex == 0 ? english : japanese;
    const QString rightAnswer = itemIndex == 0 ? japanese : english;
    EXPECT_EQ(question->text().remove(u'\n'), asked);
    EXPECT_GT(question->text().count(u'\n'), 2);
    EXPECT_EQ(accessibleDescription(answerBox), asked);
    EXPECT_EQ(question->font().pixelSize(), 12);
    EXPECT_EQ(question->font().family(), pGothic);
    EXPECT_EQ(textColour(question), yellow);
    // Inside the frame, above the answer box, which follows it down.
    EXPECT_LE(question->geometry().right(), frame->width() - 8);
    EXPECT_LT(question->geometry().bottom(), answerBox->y());
    EXPECT_GT(answerBox->y(), 105);
    EXPECT_EQ(judgement->y() - answerBox->y(), 35);
    EXPECT_EQ(frame->height() - 200, answerBox->y() - 105);
    EXPECT_EQ(window->height() - 236, frame->height() - 200);
    EXPECT_EQ(window->width(), 352);

    // The verdict names the whole right answer on lines inside the judgement box.
    answer(QStringLiteral("x"));
    const QString verdict = QStringLiteral(" 残念！ 正解は [ ") + rightAnswer + QStringLiteral(" ]");
    EXPECT_EQ(judgement->text(), verdict);
    auto* verdictBox = qobject_cast<VerdictBox*>(judgement);
    ASSERT_NE(verdictBox, nullptr);
    EXPECT_EQ(verdictBox->wrappedLines().join(QString()), verdict);
    EXPECT_GT(verdictBox->wrappedLines().size(), 2);
    EXPECT_EQ(judgement->font().pixelSize(), 12);
    EXPECT_GE(judgement->height(), verdictBox->wrappedHeight());
    EXPECT_LT(judgement->geometry().bottom(), hint->y());
    EXPECT_LT(hint->geometry().bottom(), frame->height());
    EXPECT_LE(frame->geometry().bottom(), window->height());
    EXPECT_EQ(textColour(judgement), white);
    EXPECT_EQ(QApplication::focusWidget(), judgement);

    // Enter leads on as ever: a question that fits at a smaller size keeps one line.
    pressKey(Qt::Key_Return);
    if (itemIndex == 0) {
        EXPECT_EQ(question->text(), medium);
        EXPECT_LT(question->font().pixelSize(), 21);
        EXPECT_GT(question->font().pixelSize(), 12);
        EXPECT_LE(question->geometry().right(), frame->width() - 8);
    } else {
        EXPECT_EQ(question->text(), QStringLiteral("言いたくない"));
        EXPECT_EQ(question->font().pixelSize(), 16);
    }
    EXPECT_EQ(judgement->text(), promptText);
    EXPECT_EQ(judgement->font().pixelSize(), 16);
    EXPECT_TRUE(verdictBox->wrappedLines().isEmpty());
    // The window keeps the height it grew to for the rest of the test.
    EXPECT_EQ(window->width(), 352);
    EXPECT_GT(window->height(), 236);
    EXPECT_EQ(frame->geometry(), QRect(16, 16, 320, 200));
    EXPECT_EQ(answerBox->geometry(), QRect(40, 105, 260, 25));
    EXPECT_EQ(judgement->geometry(), QRect(40, 140, 260, 24));
    EXPECT_EQ(hint->pos(), QPoint(40, 170));

    // Short texts are drawn as the layout has them.
    answer(itemIndex == 0 ? QStringLiteral("言いたくない") : medium);
    pressKey(Qt::Key_Return);
    checkQuestion(3, itemIndex);
    answer(QString());
    EXPECT_EQ(judgement->font().pixelSize(), 16);
    EXPECT_EQ(judgement->geometry(), QRect(40, 140, 260, 24));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, LongTexts, ::testing::Values(0, 1));

TEST_F(WordTestWindows, AJudgedAnswerBoxTakesNoInputMethodUntilTheNextQuestion)
{
    startTest(0);
    EXPECT_TRUE(answerBox->inputMethodQuery(Qt::ImEnabled).toBool());
    answer(QStringLiteral("ちがう"));

    // Back in the judged answer box, a composition neither starts nor lands.
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(answerBox));
    EXPECT_FALSE(answerBox->inputMethodQuery(Qt::ImEnabled).toBool());
    typeText(QStringLiteral("あ"));
    EXPECT_EQ(answerBox->text(), QStringLiteral("ちがう"));

    // The next question takes Japanese again.
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocus(judgement));
    pressKey(Qt::Key_Return);
    checkQuestion(2, 0);
    typeText(QStringLiteral("あ"));
    EXPECT_EQ(answerBox->text(), QStringLiteral("あ"));

    // Nor does the emptied answer box while the result is shown.
    for (int n = 2; n <= 10; ++n) {
        if (n > 2)
            typeText(answerToQuestion());
        else
            answerBox->clear();
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
    }
    ASSERT_TRUE(test.isFinished());
    EXPECT_FALSE(answerBox->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(WordTestWindows, WindowsFollowTheirLayouts)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("出題形式の選択"));
    EXPECT_EQ(dialog->size(), QSize(192, 166));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("単語のテスト　・・・出題１０問 "));
    EXPECT_EQ(window->size(), QSize(352, 236));

    struct Place
    {
        QWidget* widget;
        QRect geometry;
    };
    const Place places[] = {
        {startButton, {15, 130, 75, 25}},
        {cancelButton, {100, 130, 75, 25}},
        {widget<QGroupBox>(*dialog, u"directionGroup"), {15, 15, 160, 105}},
        {frame, {16, 16, 320, 200}},
        {answerBox, {40, 105, 260, 25}},
        {judgement, {40, 140, 260, 24}},
    };
    for (const Place& place : places) {
        ASSERT_NE(place.widget, nullptr);
        EXPECT_EQ(place.widget->geometry(), place.geometry) << place.widget->objectName().toStdString();
    }
    EXPECT_EQ(instruction->pos(), QPoint(20, 30));
    EXPECT_EQ(question->pos(), QPoint(40, 70));
    EXPECT_EQ(hint->pos(), QPoint(40, 170));

    EXPECT_EQ(startButton->text(), QStringLiteral("スタート"));
    EXPECT_EQ(cancelButton->text(), QStringLiteral("キャンセル"));
    const auto radios = dialog->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->text(), QStringLiteral("英語を日本語に"));
    EXPECT_EQ(radios[1]->text(), QStringLiteral("日本語を英語に"));
    EXPECT_EQ(dialog->itemIndex(), 0);
    EXPECT_EQ(nextTabStop(startButton), cancelButton);
    EXPECT_EQ(nextTabStop(cancelButton), radios[0]);
    EXPECT_EQ(nextTabStop(radios[1]), startButton);
    EXPECT_FALSE(startButton->isDefault() || startButton->autoDefault());
    EXPECT_FALSE(cancelButton->isDefault() || cancelButton->autoDefault());
    EXPECT_EQ(dialog->font().family(), pGothic);
    EXPECT_EQ(dialog->font().pixelSize(), 12);

    const QColor black(0, 0, 0);
    EXPECT_EQ(window->palette().color(QPalette::Window), black);
    EXPECT_EQ(frame->palette().color(QPalette::Window), black);
    EXPECT_EQ(textColour(frame), QColor(0, 255, 0));
    EXPECT_EQ(textColour(instruction), QColor(0, 255, 0));
    EXPECT_EQ(textColour(hint), QColor(255, 0, 0));
    EXPECT_EQ(answerBox->palette().color(QPalette::Base), black);
    EXPECT_EQ(answerBox->palette().color(QPalette::Text), QColor(0, 255, 255));
    EXPECT_EQ(judgement->palette().color(QPalette::Base), black);
    EXPECT_FALSE(answerBox->hasFrame());
    EXPECT_FALSE(judgement->hasFrame());
    // The judgement box is read-only: no typing, no caret, the arrow pointer.
    EXPECT_TRUE(judgement->isReadOnly());
    EXPECT_EQ(judgement->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(nextTabStop(answerBox), judgement);
    EXPECT_EQ(nextTabStop(judgement), answerBox);
    EXPECT_EQ(window->font().family(), pGothic);
    EXPECT_EQ(window->font().pixelSize(), 12);
    EXPECT_EQ(question->font().family(), pGothic);
    EXPECT_EQ(question->font().pixelSize(), 19);
    EXPECT_EQ(textColour(question), yellow);
    EXPECT_EQ(judgement->palette().color(QPalette::Text), QColor(0, 255, 0));
    for (QWidget* widget : {static_cast<QWidget*>(frame), static_cast<QWidget*>(instruction),
                            static_cast<QWidget*>(answerBox), static_cast<QWidget*>(judgement),
                            static_cast<QWidget*>(hint)}) {
        EXPECT_EQ(widget->font().family(), pGothic) << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pixelSize(), 16) << widget->objectName().toStdString();
    }
}

// For a person's look at the windows: saves PNGs beside the test executable.
// Run with --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'.
TEST_F(WordTestWindows, DISABLED_SaveScreenshots)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/");
    auto save = [&](QWidget* widget, const char* name) {
        EXPECT_TRUE(widget->grab().save(folder + QLatin1String(name) + QStringLiteral(".png")));
    };
    openDialog();
    save(dialog.get(), "dialog");
    startTest(0);
    save(window.get(), "test-question-english");
    typeText(QStringLiteral("ことば"));
    save(window.get(), "test-typed");
    pressKey(Qt::Key_Return);
    save(window.get(), "test-verdict");
    pressKey(Qt::Key_O);
    save(window.get(), "test-overruled");
    for (int n = 1; n <= 10; ++n) {
        if (n > 1)
            answer(answerToQuestion());
        pressKey(Qt::Key_Return);
    }
    save(window.get(), "test-result");
    pressKey(Qt::Key_Return);
    startTest(1);
    save(window.get(), "test-question-japanese");
    window->close();

    // The strip's tags, and the notes of lenient rules on lines of their own.
    setWordBook(10);
    document.setPlainText(QStringLiteral("ancient_古代の\nflower_花\napple_りんご\ntake (a) look_見る\n")
                          + document.toPlainText());
    test.setRandomSource([](int) { return 0; });
    startTest(1);
    answer(QStringLiteral("ａｎｃｉｅｎｔ"));
    save(window.get(), "test-verdict-width");
    pressKey(Qt::Key_Return);
    answer(QStringLiteral("FLOWER"));
    save(window.get(), "test-verdict-case");
    pressKey(Qt::Key_Return);
    answer(QStringLiteral("APLE"));
    save(window.get(), "test-verdict-case-missing");
    pressKey(Qt::Key_Return);
    test.setJudgingRules({true, true, false, false, true});
    answer(QStringLiteral("ＴＡＫＥ　ＬＯＯＫ"));
    save(window.get(), "test-verdict-notes");
    pressKey(Qt::Key_Return);
    save(window.get(), "test-question-after-strip");
}
