// Lenient judging and the overrule through the program's shell: the boxes of 判定 in
// the learning record's window, the settings file's [Test] keys, and the record's
// outcome overruled.
#include "app/shell.h"
#include "platform/entrybox.h"
#include "record/recordline.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/shellstart.h"
#include "testsupport/widgets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
class JudgingShellTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name) const { return folder.filePath(name); }

    void startShell()
    {
        if (!QFileInfo::exists(path(QStringLiteral("mimi.ttk"))))
            writeBytes(path(QStringLiteral("mimi.ttk")), numberedPairsFile(12));
        ASSERT_NO_FATAL_FAILURE(startShellOn(shell, path(QStringLiteral("mimi.ttk")), path(QStringLiteral("mimi.ini"))));
    }

    Windows& w() { return shell->windows(); }

    QCheckBox* ignoreCaseBox()
    {
        QTest::keyClick(w().mainWindow.get(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_TRUE(w().recordWindow->isVisible());
        auto* group = widget<QGroupBox>(*w().recordWindow, u"judgingGroup");
        EXPECT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QStringLiteral("判定"));
        EXPECT_EQ(group->findChildren<QCheckBox*>().size(), 5);
        return widget<QCheckBox>(*group, u"ignoreCaseBox");
    }

    // Types text as the answer to the question on show and presses Enter.
    void answer(const QString& text)
    {
        auto* answerBox = widget<EntryBox>(*w().testWindow, u"answerBox");
        ASSERT_TRUE(waitForFocus(answerBox));
        QTest::keyClicks(answerBox, text);
        pressKey(Qt::Key_Return);
    }

    QTemporaryDir folder;
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
};
}

TEST_F(JudgingShellTest, TheBoxesOfJudgingRuleTheTestAndStayInTheSettingsAndOIsRecorded)
{
    startShell();
    QCheckBox* box = ignoreCaseBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("大文字と小文字を区別しない"));
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w().test.judgingRules().ignoreCase);
    // No settings file yet: the rules go after the settings of the end.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("mimi.ini"))));
    w().recordWindow->close();

    // A Japanese-to-English test: upper case is right now, and says so; a wrong answer
    // counted as right with O is recorded as overruled.
    QTest::mouseClick(widget<QPushButton>(*w().mainWindow, u"testButton"), Qt::LeftButton);
    w().directionDialog->setItemIndex(1);
    widget<QPushButton>(*w().directionDialog, u"startButton")->click();
    ASSERT_TRUE(w().testWindow->isVisible());
    auto* judgement = widget<QLineEdit>(*w().testWindow, u"verdictBox");
    auto* strip = widget<QLabel>(*w().testWindow, u"verdictStrip");
    answer(w().test.expectedAnswer().toUpper());
    EXPECT_EQ(judgement->text(), QStringLiteral(" 正解です！"));
    EXPECT_TRUE(strip->isVisible());
    // The note as the strip shows it, on lines broken between its phrases.
    QTextDocument shown;
    shown.setHtml(strip->text());
    EXPECT_TRUE(shown.toPlainText().remove(u'\n').contains(QStringLiteral("大文字・小文字の違いは区別しませんでした")))
        << shown.toPlainText().toStdString();
    EXPECT_EQ(judgement->accessibleDescription(), QStringLiteral("大文字・小文字の違いは区別しませんでした"));
    pressKey(Qt::Key_Return);
    const QString english = w().test.expectedAnswer();
    answer(QStringLiteral("x"));
    pressKey(Qt::Key_O);
    EXPECT_EQ(judgement->text(), QStringLiteral(" 正解にしました"));
    EXPECT_EQ(w().test.correctCount(), 2);
    pressKey(Qt::Key_Return);

    QList<QByteArray> lines = readBytes(path(QStringLiteral("mimi.record"))).split('\n');
    ASSERT_GE(lines.size(), 5);
    const std::optional<RecordedAnswer> wrong = parseRecordLine(lines[2]);
    const std::optional<RecordedAnswer> overruled = parseRecordLine(lines[3]);
    ASSERT_TRUE(wrong && overruled);
    EXPECT_FALSE(wrong->right);
    EXPECT_TRUE(overruled->right && overruled->overruled);
    EXPECT_EQ(overruled->english, english);
    EXPECT_EQ(overruled->typed, QStringLiteral("x"));
    EXPECT_TRUE(lines[3].endsWith("\toverruled"));
    w().testWindow->close();

    shell->shutDown();
    const QByteArray settings = readBytes(path(QStringLiteral("mimi.ini")));
    EXPECT_TRUE(settings.startsWith("[Form]\r\nTop=")) << settings.toStdString();
    EXPECT_TRUE(settings.endsWith("MB=255\r\n[Test]\r\nIgnoreCase=1\r\nIgnoreWidth=0\r\nKanaAsOne=0\r\n"
                                  "Alternatives=0\r\nOptionalParts=0\r\n"))
        << settings.toStdString();

    // The next run judges by them and shows them; clearing the box writes at once.
    shell.reset();
    startShell();
    EXPECT_TRUE(w().test.judgingRules().ignoreCase);
    box = ignoreCaseBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_FALSE(w().test.judgingRules().ignoreCase);
    QByteArray expected = settings;
    expected.replace("IgnoreCase=1", "IgnoreCase=0");
    EXPECT_EQ(readBytes(path(QStringLiteral("mimi.ini"))), expected);
}
