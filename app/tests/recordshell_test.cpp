// The learning record through the program's shell: answers recorded as they are
// judged, the window opened from the main window and from a result, the weak-word
// test, the draw setting and a record that cannot be written.
#include "app/shell.h"
#include "platform/entrybox.h"
#include "record/recordline.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/shellstart.h"
#include "testsupport/widgets.h"
#include "wordtest/question.h"
#include "wordbook/wordbooksession.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {
// Drives a whole Shell in-process on a word book, settings file and learning record in a temporary
// folder, and checks both what the widgets show and what ends up on disk. Each test calls
// startShell, then moves through the windows by clicks and keys; runTest plays a ten-question test
// by way of answerQuestion, and recordLines reads back what was recorded. A file that must be
// there at start, such as a prepared record, has to be written before startShell.
class RecordShellTest : public testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Writes the word book anew on each call but leaves the settings and record files alone, so a
    // second call after shell.reset() stands for the program's next run.
    void startShell(int pairs)
    {
        writeBytes(path(QStringLiteral("mimi.ttk")), numberedPairsFile(pairs));
        ASSERT_NO_FATAL_FAILURE(startShellOn(shell, path(QStringLiteral("mimi.ttk")), path(QStringLiteral("mimi.ini"))));
    }

    Windows& w() { return shell->windows(); }

    // Answers the question on show (right, or with "x"), then leads on with Enter.
    void answerQuestion(bool right)
    {
        auto* answerBox = widget<EntryBox>(*w().testWindow, u"answerBox");
        ASSERT_TRUE(waitForFocus(answerBox));
        // The expected answer is asked for while the question is still on show. "x" counts as
        // wrong because no pair in these books has it as an answer.
        QTest::keyClicks(answerBox, right ? w().test.expectedAnswer() : QStringLiteral("x"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
    }

    // A Japanese-to-English test from the main window, answered right but at wrongAt.
    void runTest(std::set<int> wrongAt = {})
    {
        QTest::mouseClick(widget<QPushButton>(*w().mainWindow, u"testButton"), Qt::LeftButton);
        // Item 1 is Japanese to English, so the answers are English words that keyClicks can type
        // as plain keys.
        w().directionDialog->setItemIndex(1);
        widget<QPushButton>(*w().directionDialog, u"startButton")->click();
        ASSERT_TRUE(w().testWindow->isVisible());
        // Questions count from 1: wrongAt {3, 7} misses the third and the seventh and answers the
        // other eight right.
        for (int n = 1; n <= 10; ++n)
            answerQuestion(!wrongAt.count(n));
        ASSERT_TRUE(w().test.isFinished());
    }

    QList<QByteArray> recordLines() const
    {
        // Splitting at line feeds leaves an empty last element after a final line feed: "a\nb\n"
        // gives "a", "b" and "". It is dropped below, so the size is the header plus one line per
        // answer.
        QList<QByteArray> lines = readBytes(folder.filePath(QStringLiteral("mimi.record"))).split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.pop_back();
        return lines;
    }

    // Members are destroyed in reverse order, so the shell goes first, while the answerer and the
    // folder it works with still exist. Keep shell declared last.
    QTemporaryDir folder;
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
};
}

TEST_F(RecordShellTest, EachVerdictIsRecordedAndSOnTheResultOpensTheRecord)
{
    startShell(12);
    runTest({3, 7});
    const QList<QByteArray> lines = recordLines();
    // One header line and ten answers; the loop below starts at 1 to step over the header.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "# mimi record 1");
    int wrong = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::optional<RecordedAnswer> answer = parseRecordLine(lines[i]);
        ASSERT_TRUE(answer.has_value()) << lines[i].toStdString();
        EXPECT_EQ(answer->direction, AnswerDirection::JapaneseToEnglish);
        EXPECT_EQ(answer->typed, answer->right ? answer->english : QStringLiteral("x"));
        EXPECT_LE(qAbs(answer->time.secsTo(QDateTime::currentDateTime())), 60);
        wrong += answer->right ? 0 : 1;
    }
    EXPECT_EQ(wrong, 2);

    // The result offers S under the frame; S closes the test and shows the record
    // over the main window.
    auto* offer = widget<QLabel>(*w().testWindow, u"recordLabel");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(offer->text(), QStringLiteral("[ S ] で学習の記録を見る"));
    auto* practice = widget<QLabel>(*w().testWindow, u"practiceLabel");
    EXPECT_GT(offer->y(), practice->geometry().bottom());
    EXPECT_LE(offer->geometry().bottom(), w().testWindow->height());
    pressKey(Qt::Key_S);
    EXPECT_FALSE(w().testWindow->isVisible());
    EXPECT_TRUE(w().mainWindow->isVisible());
    ASSERT_TRUE(w().recordWindow->isVisible());
    auto* list = widget<QTableView>(*w().recordWindow, u"listView");
    // All twelve pairs of the book have a row, also those the ten questions did not reach.
    EXPECT_EQ(list->model()->rowCount(), 12);
    // The two missed pairs lead the list.
    std::set<QString> firstTwo = {list->model()->index(0, 0).data().toString(),
                                  list->model()->index(1, 0).data().toString()};
    // Which pairs are asked varies from run to run, so the missed ones are read from the record;
    // comparing sets leaves the order of the two open.
    std::set<QString> missed;
    for (int i = 1; i <= 10; ++i) {
        const RecordedAnswer answer = *parseRecordLine(lines[i]);
        if (!answer.right)
            missed.insert(answer.english);
    }
    EXPECT_EQ(firstTwo, missed);
    w().recordWindow->close();

    // Ctrl+R in the main window opens it too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w().mainWindow.get()));
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w().recordWindow->isVisible());
    w().recordWindow->close();

    // Closing the window appends nothing.
    EXPECT_EQ(recordLines().size(), 11);
}

// A sync tool's copy of the record brings the other machine's answers while the
// record window is open: the window shows them at once.
TEST_F(RecordShellTest, AnswersTakenInFromACopyRefreshAnOpenRecordWindow)
{
    startShell(12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w().mainWindow.get()));
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(w().recordWindow->isVisible());
    auto* counts = widget<QLabel>(*w().recordWindow, u"countsLabel");
    // With no answers there is no rate to work out, so a dash stands in place of a percentage.
    EXPECT_TRUE(counts->text().contains(QStringLiteral("解答：0"))) << counts->text().toStdString();
    EXPECT_TRUE(counts->text().contains(QStringLiteral("正解率：―"))) << counts->text().toStdString();

    const QString name = QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7.record");
    // The fields are time, direction, English, Japanese, typed answer and verdict, parted by tabs.
    // One right and one wrong answer give the 50% expected below, and the missed word01 must lead
    // the list.
    writeBytes(path(name), "# mimi record 1\n"
                           "2026-12-18T10:00:00+09:00\tEJ\tword00\t語00\t語00\tright\n"
                           "2026-12-18T10:00:20+09:00\tEJ\tword01\t語01\tx\twrong\n");
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(path(name), 60));
    shell->session()->fileWatch().checkSoon();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts->text().contains(QStringLiteral("解答：2")); }, 15000))
        << counts->text().toStdString();
    EXPECT_TRUE(counts->text().contains(QStringLiteral("正解率：50%"))) << counts->text().toStdString();
    EXPECT_TRUE(w().recordWindow->isVisible());
    auto* list = widget<QTableView>(*w().recordWindow, u"listView");
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("word01"));
    w().recordWindow->close();
}

TEST_F(RecordShellTest, TheWeakTestAsksTheWeakPairsInTheLastDirection)
{
    // word00-word02 missed, word03 right once, word04 learnt.
    QByteArray record = "# mimi record 1\n";
    const QByteArray time = formatRecordTime(QDateTime::currentDateTime().addSecs(-3600));
    // Appends one answer for a numbered pair, padded to two digits: 3 gives word03 and 語03. The
    // typed field is "x" even on right lines, so the verdict field alone tells them apart.
    auto line = [&](int pair, bool right) {
        const QByteArray english = QStringLiteral("word%1").arg(pair, 2, 10, QLatin1Char('0')).toUtf8();
        record += time + "\tEJ\t" + english + '\t' + QStringLiteral("語%1").arg(pair, 2, 10, QLatin1Char('0')).toUtf8()
                  + "\tx\t" + (right ? "right" : "wrong") + '\n';
    };
    for (int pair : {0, 1, 2})
        line(pair, false);
    line(3, true);
    // Four right answers take word04 out of the weak pairs, while the single one of word03 does
    // not.
    for (int i = 0; i < 4; ++i)
        line(4, true);
    writeBytes(path(QStringLiteral("mimi.record")), record);

    startShell(12);
    // The prepared answers are all EJ, so Japanese questions below show that the direction comes
    // from the dialog's choice and not from the record.
    w().directionDialog->setItemIndex(1);
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(w().recordWindow->isVisible());
    auto* weakTest = widget<QPushButton>(*w().recordWindow, u"weakTestButton");
    ASSERT_TRUE(weakTest->isEnabled());
    QTest::mouseClick(weakTest, Qt::LeftButton);
    EXPECT_FALSE(w().recordWindow->isVisible());
    EXPECT_FALSE(w().mainWindow->isVisible());
    ASSERT_TRUE(w().testWindow->isVisible());
    // Four questions, for word00 to word03: the pairs never asked, word05 to word11, do not count
    // as weak.
    EXPECT_EQ(w().testWindow->windowTitle(), testCaption(4));

    std::set<QString> asked;
    for (int n = 1; n <= 4; ++n) {
        auto* questionLabel = widget<QLabel>(*w().testWindow, u"questionLabel");
        asked.insert(questionLabel->text());  // Japanese to English: the Japanese half
        // Missing only the second question leaves 3 right of 4, the 75 points of the result text.
        answerQuestion(n != 2);
    }
    EXPECT_EQ(asked, (std::set<QString>{u"語00"_qs, u"語01"_qs, u"語02"_qs, u"語03"_qs}));
    EXPECT_TRUE(w().test.isFinished());
    EXPECT_EQ(widget<QLabel>(*w().testWindow, u"questionLabel")->text(),
              QStringLiteral("3 問正解  75 点です。"));
    // Before the test the record held its header and 3 + 1 + 4 answers, nine lines; the test adds
    // one for each of its four questions.
    EXPECT_EQ(recordLines().size(), 9 + 4);
}

TEST_F(RecordShellTest, TheDrawSettingIsKeptInItsOwnSection)
{
    startShell(12);
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    auto* draw = widget<QComboBox>(*w().recordWindow, u"drawBox");
    EXPECT_EQ(draw->currentIndex(), 0);
    draw->setFocus();
    // Down moves from entry 0, random, to entry 1, weighted.
    QTest::keyClick(draw, Qt::Key_Down);
    // No settings file yet: the choice is written after the settings of the end, so
    // that the new file begins as ever.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("mimi.ini"))));
    w().recordWindow->close();

    // A weighted test is still ten distinct questions.
    runTest();
    // A set drops repeats, so ten entries mean that no pair was drawn twice.
    std::set<int> asked;
    for (int k = 0; k < 10; ++k)
        asked.insert(w().test.askedIndex(k));
    EXPECT_EQ(asked.size(), 10u);

    // Shutting down writes the settings file, so it can be read only after this.
    shell->shutDown();
    const QByteArray settings = readBytes(path(QStringLiteral("mimi.ini")));
    EXPECT_TRUE(settings.startsWith("[Form]\r\nTop=")) << settings.toStdString();
    EXPECT_TRUE(settings.endsWith("MB=255\r\n[Test]\r\nDraw=weighted\r\n")) << settings.toStdString();

    // The next run shows it, and a change goes to the file at once, in its place.
    shell.reset();
    startShell(12);
    QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
    draw = widget<QComboBox>(*w().recordWindow, u"drawBox");
    EXPECT_EQ(draw->currentIndex(), 1);
    draw->setFocus();
    QTest::keyClick(draw, Qt::Key_Up);
    // Only the draw value may differ; comparing the whole file also catches a moved section or a
    // changed line ending. The shell is still running when it is read.
    QByteArray expected = settings;
    expected.replace("Draw=weighted", "Draw=random");
    EXPECT_EQ(readBytes(path(QStringLiteral("mimi.ini"))), expected);
}

TEST_F(RecordShellTest, ARecordThatCannotBeWrittenIsToldOnceAndTheTestGoesOn)
{
    // A folder under the record's name cannot be opened for writing by any user, root included,
    // which a read-only file would not ensure.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("mimi.record"))));
    startShell(12);
    runTest({2});
    int told = 0;
    // Each of the ten answers meets the same failure, yet the test window may own just one box
    // about it.
    for (const QMessageBox* box : w().testWindow->findChildren<QMessageBox*>()) {
        EXPECT_EQ(box->text(), QStringLiteral("学習の記録を書き込めませんでした。テストはこのまま続けられます。\n")
                                   + path(QStringLiteral("mimi.record")));
        ++told;
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w().test.correctCount(), 9);
}
