// Speech through the program's shell, against a real speech-dispatcher the test starts
// on a private socket: F5 in the main window and the test window, [Speech] Auto, the
// listening test, and a frozen service.
#include "app/shell.h"
#include "platform/entrybox.h"
#include "record/recordline.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/shellstart.h"
#include "testsupport/speechservice.h"
#include "testsupport/widgets.h"
#include "wordtest/question.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;

namespace {
// Passed to waitForTexts as the step it repeats while waiting, so that the shell's own events keep
// running in this thread. The 10 ms sleep stops the wait from taking a whole processor.
void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

class SpeechShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The check comes before the service is made: GTEST_SKIP returns from SetUp, and the test
        // body is then not run.
        if (!PrivateSpeechService::isInstalled())
            GTEST_SKIP() << "speech-dispatcher is not installed (scripts/install-deps.sh installs it)";
        service = std::make_unique<PrivateSpeechService>();
        // If the service did not come up, the last 2000 characters of its log go into the failure
        // message.
        ASSERT_TRUE(service->isRunning()) << service->logText().right(2000).toStdString();
        // Has to happen before startShell, so that the shell meets the private service and not the
        // user's own.
        pointSpeechClientsAt(service->address());
    }
    void TearDown() override
    {
        // The shell goes first, while the service it speaks to still runs. googletest also calls
        // TearDown after a skip or a failed SetUp, when both pointers may be null; reset() then
        // does nothing.
        shell.reset();
        service.reset();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Without settings no mimi.ini is written, so the shell starts with no settings file there.
    // The 12 pairs are more than the ten questions of a listening test need.
    void startShell(const QByteArray& settings = {})
    {
        writeBytes(path(QStringLiteral("mimi.ttk")), numberedPairsFile(12));
        if (!settings.isEmpty())
            writeBytes(path(QStringLiteral("mimi.ini")), settings);
        ASSERT_NO_FATAL_FAILURE(startShellOn(shell, path(QStringLiteral("mimi.ttk")), path(QStringLiteral("mimi.ini"))));
    }

    // Valid only after startShell, since shell is null until then.
    Windows& w() { return shell->windows(); }

    // The texts the service received, once it has received count of them (or 15 s passed).
    QStringList spoken(qsizetype count) const { return service->waitForTexts(count, 15s, pump); }

    // Index 0 asks English to Japanese, 1 Japanese to English. The wait for focus matters because
    // typeText and pressKey name no widget: the answer box must have the focus before a test
    // types.
    void beginTest(int directionIndex)
    {
        QTest::mouseClick(widget<QPushButton>(*w().mainWindow, u"testButton"), Qt::LeftButton);
        w().directionDialog->setItemIndex(directionIndex);
        widget<QPushButton>(*w().directionDialog, u"startButton")->click();
        ASSERT_TRUE(w().testWindow->isVisible());
        ASSERT_TRUE(waitForFocus(widget<EntryBox>(*w().testWindow, u"answerBox")));
    }

    // Types the answer (the expected one, or "x") and Enter: the verdict.
    void answer(bool right)
    {
        // The expected answer is read at the moment of typing, so the question must still be open
        // when this is called. "x" matches no half of the numbered pairs and is thus a wrong
        // answer.
        typeText(right ? w().test.expectedAnswer() : QStringLiteral("x"));
        pressKey(Qt::Key_Return);
    }

    QString questionText() { return widget<QLabel>(*w().testWindow, u"questionLabel")->text(); }

    QTemporaryDir folder;
    std::unique_ptr<PrivateSpeechService> service;
    // Declared before shell, so it outlives it. An empty boxes list at the end of a test shows
    // that no message box came up on the way.
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
};
}

TEST_F(SpeechShellTest, F5SpeaksTheLineUnderTheCursorAndTheQuestionsEnglishWhenTheStateAllowsIt)
{
    startShell();
    auto* editor = widget<QPlainTextEdit>(*w().mainWindow, u"editor");
    editor->setFocus();
    // Blocks count from 0 and so do the pairs, so block 3 is the fourth line, word03. The cursor
    // is put at its end, in the Japanese half, to show that F5 speaks the English half wherever in
    // the line the cursor stands.
    QTextCursor cursor(editor->document()->findBlockByNumber(3));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    ASSERT_EQ(editor->textCursor().block().text(), QStringLiteral("word03_語03"));
    pressKey(Qt::Key_F5);
    ASSERT_EQ(spoken(1), QStringList{QStringLiteral("word03")});

    // English to Japanese: the question is the English, spoken on F5.
    ASSERT_NO_FATAL_FAILURE(beginTest(0));
    const QString question = questionText();
    pressKey(Qt::Key_F5);
    // value(1) gives an empty string if the second text never came, so a timeout fails the
    // comparison instead of reading past the list.
    ASSERT_EQ(spoken(2).value(1), question);
    answer(false);
    pressKey(Qt::Key_F5);  // on the verdict, the same word again
    ASSERT_EQ(spoken(3).value(2), question);
    w().testWindow->close();

    // Japanese to English: nothing before the verdict (the English is the answer),
    // the English half after it.
    ASSERT_NO_FATAL_FAILURE(beginTest(1));
    const QString english = w().test.expectedAnswer();
    // This press must add no text. If it spoke, the English would arrive as text 4 and again as
    // text 5, and the check of texts[3] would still pass; the count of 4 after the 300 ms wait is
    // what catches it.
    pressKey(Qt::Key_F5);
    answer(false);
    pressKey(Qt::Key_F5);
    const QStringList texts = spoken(4);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[3], english);
    // Without Auto, nothing was spoken by itself.
    QTest::qWait(300);
    EXPECT_EQ(service->receivedTexts().size(), 4);
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(SpeechShellTest, AutoSpeaksTheQuestionAsAskedAndTheAnswerWithItsVerdict)
{
    startShell("[Speech]\r\nAuto=1\r\n");
    ASSERT_NO_FATAL_FAILURE(beginTest(0));
    const QString first = questionText();
    ASSERT_EQ(spoken(1), QStringList{first});
    answer(true);
    pressKey(Qt::Key_Return);  // question 2, spoken as it is asked
    // Text 2 being the second question also shows that the right verdict on the first one, whose
    // answer is Japanese, added no speech.
    ASSERT_EQ(spoken(2).value(1), questionText());
    w().testWindow->close();

    ASSERT_NO_FATAL_FAILURE(beginTest(1));
    const QString english = w().test.expectedAnswer();
    // Silence can be shown only by giving an unwanted text time to arrive; the count stays at the
    // two texts of the first test.
    QTest::qWait(300);
    EXPECT_EQ(service->receivedTexts().size(), 2);  // a Japanese question gives nothing away
    answer(false);
    const QStringList texts = spoken(3);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[2], english);
}

TEST_F(SpeechShellTest, TheListeningTestSpeaksTenWordsJudgesThemAndRecordsThemAsLE)
{
    startShell();
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(w().recordWindow->isVisible());
    QTest::mouseClick(widget<QPushButton>(*w().recordWindow, u"listeningTestButton"), Qt::LeftButton);
    EXPECT_FALSE(w().recordWindow->isVisible());
    EXPECT_FALSE(w().mainWindow->isVisible());
    ASSERT_TRUE(w().testWindow->isVisible());
    ASSERT_TRUE(waitForFocus(widget<EntryBox>(*w().testWindow, u"answerBox")));
    EXPECT_EQ(w().testWindow->windowTitle(), testCaption(10));

    std::set<QString> heard;
    // Counts the texts expected so far, so the newest is at texts - 1. The extra F5 at question 2
    // shifts the rest: question 2 is index 1, its repeat index 2, question 3 index 3, and the
    // total is 11.
    qsizetype texts = 0;
    for (int n = 1; n <= 10; ++n) {
        const QString english = w().test.expectedAnswer();
        // The question says how to hear it again, and shows nothing of the word.
        EXPECT_TRUE(questionText().contains(QStringLiteral("F5")));
        EXPECT_FALSE(questionText().contains(english));
        EXPECT_FALSE(questionText().contains(w().test.currentPair()->japanese));
        ++texts;
        ASSERT_EQ(spoken(texts).value(texts - 1), english) << "question " << n;
        heard.insert(english);
        if (n == 2) {
            pressKey(Qt::Key_F5);  // once more
            ++texts;
            ASSERT_EQ(spoken(texts).value(texts - 1), english);
        }
        // Question 4 alone is answered wrongly, which gives the 9 right and 90 points checked
        // below. The Return after it leaves the verdict for the next question or, after the tenth,
        // the result.
        answer(n != 4);
        pressKey(Qt::Key_Return);
    }
    // A set drops duplicates, so ten entries mean that no word was asked twice.
    EXPECT_EQ(heard.size(), 10u);
    ASSERT_TRUE(w().test.isFinished());
    EXPECT_EQ(questionText(), QStringLiteral("9 問正解  90 点です。"));

    QList<QByteArray> lines = readBytes(path(QStringLiteral("mimi.record"))).split('\n');
    // Splitting leaves an empty piece after a final line break. What remains is one leading line
    // and ten answers, so the loop starts at 1.
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), 11);
    std::set<QString> recorded;
    int right = 0;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(lines[i].contains("\tLE\t")) << lines[i].toStdString();
        const std::optional<RecordedAnswer> answer = parseRecordLine(lines[i]);
        ASSERT_TRUE(answer.has_value()) << lines[i].toStdString();
        EXPECT_EQ(answer->direction, AnswerDirection::Listening);
        EXPECT_EQ(answer->typed, answer->right ? answer->english : QStringLiteral("x"));
        recorded.insert(answer->english);
        right += answer->right ? 1 : 0;
    }
    // The record must hold the very words that were spoken, not just ten lines of the right form.
    EXPECT_EQ(recorded, heard);
    EXPECT_EQ(right, 9);
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// Stands outside the fixture because it brings its own frozen service, and so runs even where
// speech-dispatcher is not installed.
TEST(SpeechShellFrozen, AFrozenServiceCostsTheWindowThreadNoWaitAndIsToldOnce)
{
    FrozenSpeechService frozen;
    ASSERT_TRUE(frozen.isListening());
    pointSpeechClientsAt(frozen.address());
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), numberedPairsFile(12));
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
    ASSERT_NO_FATAL_FAILURE(startShellOn(shell, folder.filePath(QStringLiteral("mimi.ttk")),
                                         folder.filePath(QStringLiteral("mimi.ini"))));
    Windows& w = shell->windows();
    widget<QPlainTextEdit>(*w.mainWindow, u"editor")->setFocus();
    QElapsedTimer clock;
    clock.start();
    pressKey(Qt::Key_F5);
    pressKey(Qt::Key_F5);
    // Both presses together must return well before any answer could be given up on; a key handler
    // that waited for the service would go over this limit.
    EXPECT_LT(clock.elapsed(), 500);

    // The learner is told once, within the answer wait, over the main window (beside
    // the start's notice that the plain-text word book file was kept).
    auto notices = [] {
        QStringList texts;
        // The start's notice may be open as well, so the boxes are picked out by their text, and
        // hidden ones are left out.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible() && box->text().contains(QStringLiteral("読み上げ")))
                texts << box->text();
        }
        return texts;
    };
    // The loop ends at the first notice or after 15 s; in the latter case the count below is 0 and
    // the test fails there.
    QDeadlineTimer deadline(15000);
    while (notices().isEmpty() && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices().first().contains(QStringLiteral("応答しません"))) << notices().first().toStdString();
    EXPECT_TRUE(notices().first().contains(QStringLiteral("speech-dispatcher-espeak-ng")));
    clock.restart();
    // A third press, made after the notice, must not bring up a second one.
    pressKey(Qt::Key_F5);
    QTest::qWait(100);
    EXPECT_EQ(notices().size(), 1);
    // The program ends without waiting for the service.
    clock.restart();
    shell->shutDown();
    EXPECT_LT(clock.elapsed(), 2000);
    // Destroyed after the time is checked, so the 2 s limit covers shutDown() alone.
    shell.reset();
}
