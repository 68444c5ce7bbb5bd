// The program's end saves everything that came into the word book, also what came
// after the learner's close had saved it: the file on disk holds every line, and no
// line is only in the backups folder.
#include "app/shell.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/largebook.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/shellstart.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbookfilewatch.h"
#include "wordbook/wordbooksession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <unistd.h>

namespace {

class ShutDownTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        recoveryFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(recoveryFolder).removeRecursively();
    }
    void TearDown() override { QDir(recoveryFolder).removeRecursively(); }

    QString path(const QString& name) const { return folder.filePath(name); }
    QString wordBookPath() const { return path(QStringLiteral("mimi.ttk")); }
    QString settingsPath() const { return path(QStringLiteral("mimi.ini")); }
    QString conflictCopyPath() const { return path(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7.ttk")); }

    void startShell() { ASSERT_NO_FATAL_FAILURE(startShellOn(shell, wordBookPath(), settingsPath())); }

    void typeEntry(const QString& english, const QString& japanese)
    {
        typeText(english);
        pressKey(Qt::Key_Return);
        commitText(japanese);
        pressKey(Qt::Key_Return);
    }

    void clickEnd()
    {
        QTest::mouseClick(widget<QPushButton>(*shell->windows().mainWindow, u"endButton"), Qt::LeftButton);
    }

    // Another machine's version arrives as sync tools bring it: a new file renamed over
    // the word book, old enough to be looked at at once.
    void replaceFileByRename(const QStringList& lines)
    {
        const QString incoming = path(QStringLiteral(".syncing.tmp"));
        saveWordBookFile(incoming, lines);
        ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(incoming, 60));
        ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(wordBookPath()).constData()), 0);
    }

    bool documentHolds(const QString& line) const
    {
        return shell->session()->wordBook()->lines().contains(line);
    }

    // Every line of each file in the backups folder is in the word book file.
    void expectNothingOnlyInBackups() const
    {
        const QStringList saved = loadWordBookFile(wordBookPath());
        const QDir backups(path(QStringLiteral("backups")));
        for (const QString& name : backups.entryList(QDir::Files)) {
            for (const QString& line : loadWordBookFile(backups.filePath(name)))
                EXPECT_TRUE(saved.contains(line)) << qPrintable(line) << " only in " << qPrintable(name);
        }
    }

    QTemporaryDir folder;
    QString recoveryFolder;
    // What each box does before it is answered, and the boxes' texts.
    std::function<void()> duringBox;
    QStringList boxTexts;
    ModalAnswerer answerer{[this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        boxTexts.append(box->text());
        if (duringBox)
            std::exchange(duringBox, nullptr)();
        box->button(QMessageBox::Ok)->click();
    }};
    std::unique_ptr<Shell> shell;
};

// The learner's close saves; then, before the program is gone, a sync tool's conflict
// copy appears and is taken into the editor (and moved into backups): the end saves
// again, so that its lines reach the file.
TEST_F(ShutDownTest, AConflictCopyTakenInAfterTheLearnersSaveReachesTheFile)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs});
    startShell();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    clickEnd();
    EXPECT_TRUE(shell->session()->wordBookSafe());
    saveWordBookFile(conflictCopyPath(), {u"a_x"_qs, u"copy_写し"_qs});
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(conflictCopyPath(), 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(conflictCopyPath()); }, 15'000));
    EXPECT_TRUE(documentHolds(u"copy_写し"_qs));
    EXPECT_FALSE(shell->session()->wordBookSafe());
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs, u"copy_写し"_qs, u"typed_ここ"_qs}));
    expectNothingOnlyInBackups();
    EXPECT_TRUE(boxTexts.isEmpty());
}

// A conflict copy that appears as the program ends, before the watch has looked at
// it (written a moment ago), is taken in by the end's last look and saved.
TEST_F(ShutDownTest, AConflictCopyWrittenJustBeforeTheEndIsTakenInAndSaved)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs});
    startShell();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    clickEnd();
    saveWordBookFile(conflictCopyPath(), {u"a_x"_qs, u"copy_写し"_qs});
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs, u"copy_写し"_qs, u"typed_ここ"_qs}));
    EXPECT_FALSE(QFileInfo::exists(conflictCopyPath()));
    expectNothingOnlyInBackups();
}

// The settings cannot be written (a folder stands where the file goes): the learner's
// close saves the word book and shows the error box. While the box is open, a sync
// tool's conflict copy appears beside the word book and is taken into the editor (and
// moved into backups); the end saves its lines too, and shows its own box only once
// everything is written.
TEST_F(ShutDownTest, AConflictCopyTakenInWhileABoxOfTheCloseIsOpenIsSavedByTheEnd)
{
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs});
    startShell();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    bool mergedDuringBox = false;
    duringBox = [&] {
        saveWordBookFile(conflictCopyPath(), {u"a_x"_qs, u"copy_写し"_qs});
        setModifiedSecondsAgo(conflictCopyPath(), 60);
        mergedDuringBox = QTest::qWaitFor([&] { return !QFileInfo::exists(conflictCopyPath()); }, 15'000)
            && documentHolds(u"copy_写し"_qs);
    };
    clickEnd();
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(mergedDuringBox);
    EXPECT_FALSE(shell->session()->wordBookSafe());
    // The end's own box (the settings again) comes after the word book is written.
    duringBox = [&] {
        EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs, u"copy_写し"_qs, u"typed_ここ"_qs}));
    };
    shell->shutDown();
    EXPECT_EQ(boxTexts.size(), 2);
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs, u"copy_写し"_qs, u"typed_ここ"_qs}));
    expectNothingOnlyInBackups();
}

// A large word book arrives from elsewhere and its merge is being computed in the
// background as the program ends: the merge is cancelled, and the end's own merge
// puts the other machine's lines and the learner's entry in the file.
TEST_F(ShutDownTest, AMergeUnderWayAtTheEndIsCancelledAndTheSaveHoldsEveryLine)
{
    const QStringList book = numberedWordBook(100'000);
    saveWordBookFile(wordBookPath(), book);
    startShell();
    shell->windows().mainWindow->finishLoading();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    QStringList theirs = book;
    theirs.removeFirst();
    theirs.append(u"new_よそ"_qs);
    replaceFileByRename(theirs);
    WordBookFileWatch& watch = shell->session()->fileWatch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isMergingInBackground(); }, 15'000));
    shell->shutDown();
    QStringList expected = theirs;
    expected.append(u"typed_ここ"_qs);
    std::sort(expected.begin(), expected.end());
    QStringList saved = loadWordBookFile(wordBookPath());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(boxTexts.isEmpty());
}

} // namespace
