// One run per word book, with the user's runtime folder in a temporary folder of its own.
// A run that answers lives in a thread of its own here, as it would in a process of
// its own; a run in the test's thread, which waits in claim(), cannot answer.
#include "platform/singlerun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#endif

namespace {

class SingleRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(folder.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override
    {
        if (thread.isRunning()) {
            thread.quit();
            thread.wait();
        }
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    QString wordBook() const { return folder.filePath(QStringLiteral("mimi.ttk")); }

    // A first run that answers from a thread of its own; gives its claim.
    SingleRun::Outcome startAnsweringRun(const QString& path)
    {
        thread.start();
        answering = new SingleRun(path);
        answering->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, answering, &QObject::deleteLater);
        QObject::connect(answering, &SingleRun::activationRequested, answering, [this] { ++activations; },
                         Qt::DirectConnection);
        SingleRun::Outcome outcome = SingleRun::Outcome::NoAnswer;
        QMetaObject::invokeMethod(answering, [&] { outcome = answering->claim(); }, Qt::BlockingQueuedConnection);
        return outcome;
    }

    QTemporaryDir runtime;
    QTemporaryDir folder;
    QByteArray savedRuntime;
    QThread thread;
    SingleRun* answering = nullptr;
    std::atomic<int> activations = 0;
};

TEST_F(SingleRunTest, AWordBookCountsByItsResolvedPath)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QFile(wordBook()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(wordBook(), folder.filePath(QStringLiteral("link.ttk"))));
    ASSERT_TRUE(QFile::link(folder.path(), folder.filePath(QStringLiteral("folderlink"))));
    const QString resolved = QFileInfo(wordBook()).canonicalFilePath();
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("sub/new.ttk")), folder.filePath(QStringLiteral("newlink.ttk"))));

    const QString sameBook[] = {
        wordBook(),
        folder.filePath(QStringLiteral("link.ttk")),
        folder.filePath(QStringLiteral("sub/../mimi.ttk")),
        folder.filePath(QStringLiteral("folderlink/mimi.ttk")),
        QDir::current().relativeFilePath(wordBook()),
    };
    for (const QString& path : sameBook) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(SingleRun::resolvedPath(path), resolved);
        EXPECT_EQ(SingleRun::serverPath(path), SingleRun::serverPath(wordBook()));
    }
    // A word book not written yet counts by its resolved folder.
    const QString fresh = folder.filePath(QStringLiteral("folderlink/new.ttk"));
    EXPECT_EQ(SingleRun::resolvedPath(fresh), QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/new.ttk"));
    EXPECT_NE(SingleRun::serverPath(fresh), SingleRun::serverPath(wordBook()));
    // A link to a word book not written yet counts by where it leads.
    EXPECT_EQ(SingleRun::resolvedPath(folder.filePath(QStringLiteral("newlink.ttk"))),
              QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/sub/new.ttk"));
    // The socket lies in the user's runtime folder.
    EXPECT_EQ(QFileInfo(SingleRun::serverPath(wordBook())).absolutePath(), runtime.path());
}

TEST_F(SingleRunTest, ALaterRunOnTheSameWordBookBringsTheFirstToTheFront)
{
    ASSERT_EQ(startAnsweringRun(wordBook()), SingleRun::Outcome::First);

    // Named through a link, it is the same word book, also before it is first written.
    ASSERT_TRUE(QFile::link(wordBook(), folder.filePath(QStringLiteral("link.ttk"))));
    for (const QString& path : {wordBook(), folder.filePath(QStringLiteral("link.ttk"))}) {
        SCOPED_TRACE(path.toStdString());
        const int before = activations;
        SingleRun later(path);
        EXPECT_EQ(later.claim(), SingleRun::Outcome::HandedOver);
        EXPECT_EQ(activations, before + 1);
        EXPECT_EQ(later.claimOrGiveWay(), std::optional<int>(0));
    }
    // Another word book is a run of its own.
    SingleRun other(folder.filePath(QStringLiteral("other.ttk")));
    EXPECT_EQ(other.claim(), SingleRun::Outcome::First);
}

TEST_F(SingleRunTest, ARunThatDoesNotAnswerIsReported)
{
    SingleRun first(wordBook());
    ASSERT_EQ(first.claim(), SingleRun::Outcome::First);
    // This thread waits in the later run's claim: the first one hangs meanwhile.
    SingleRun later(wordBook(), 300);
    EXPECT_EQ(later.claim(), SingleRun::Outcome::NoAnswer);

    // The learner is told, in a box (and on standard error), and the run ends with 1.
    QString shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(5);
    EXPECT_EQ(later.claimOrGiveWay(), std::optional<int>(1));
    EXPECT_EQ(shown, QStringLiteral("この単語帳はすでに起動しているミミズク帳が使っていますが、応答がありません。\n")
                         + SingleRun::resolvedPath(wordBook()));
}

TEST_F(SingleRunTest, AnEndingRunNoLongerAnswersAndIsTakenOverOnceGone)
{
    auto first = std::make_unique<SingleRun>(wordBook());
    ASSERT_EQ(first->claim(), SingleRun::Outcome::First);
    first->stopAnswering();
    SingleRun later(wordBook(), 300);
    EXPECT_EQ(later.claim(), SingleRun::Outcome::NoAnswer);

    first.reset();
    EXPECT_EQ(later.claim(), SingleRun::Outcome::First);
}

#ifdef Q_OS_UNIX
TEST_F(SingleRunTest, ARunThatDiedLeavesAClaimTheNextRunTakesOver)
{
    // The dead run's lock and socket stay behind.
    ASSERT_EQ(childprocess::exitCodeOf([this] {
                  SingleRun dead(wordBook());
                  const bool first = dead.claim() == SingleRun::Outcome::First;
                  ::_exit(first ? 0 : 1);  // ends without giving up its claim
                  return 1;
              }),
              0);
    ASSERT_TRUE(QFileInfo::exists(SingleRun::serverPath(wordBook())));

    ASSERT_EQ(startAnsweringRun(wordBook()), SingleRun::Outcome::First);
    SingleRun later(wordBook());
    EXPECT_EQ(later.claim(), SingleRun::Outcome::HandedOver);
    EXPECT_EQ(activations, 1);
}
#endif

// A run asks the runs on other word books where their main windows stand; a run that
// died, one that hangs, one that is ending and one that has no window to tell of are
// left out, and the asking run does not count itself.
TEST_F(SingleRunTest, RunsOnOtherWordBooksTellWhereTheirWindowsStand)
{
    ASSERT_EQ(startAnsweringRun(folder.filePath(QStringLiteral("other.ttk"))), SingleRun::Outcome::First);
    QMetaObject::invokeMethod(
        answering, [this] { answering->setWindowPlace([] { return std::optional<QPoint>(QPoint(-12, 345)); }); },
        Qt::BlockingQueuedConnection);
#ifdef Q_OS_UNIX
    ASSERT_EQ(childprocess::exitCodeOf([this] {
                  SingleRun dead(folder.filePath(QStringLiteral("dead.ttk")));
                  ::_exit(dead.claim() == SingleRun::Outcome::First ? 0 : 1);
                  return 1;
              }),
              0);
    ASSERT_TRUE(QFileInfo::exists(SingleRun::serverPath(folder.filePath(QStringLiteral("dead.ttk")))));
#endif
    // This thread waits while it asks: a run here hangs meanwhile.
    SingleRun hanging(folder.filePath(QStringLiteral("hanging.ttk")));
    ASSERT_EQ(hanging.claim(), SingleRun::Outcome::First);
    hanging.setWindowPlace([] { return std::optional<QPoint>(QPoint(1, 1)); });
    SingleRun ending(folder.filePath(QStringLiteral("ending.ttk")));
    ASSERT_EQ(ending.claim(), SingleRun::Outcome::First);
    ending.setWindowPlace([] { return std::optional<QPoint>(QPoint(2, 2)); });
    ending.stopAnswering();

    SingleRun asking(wordBook());
    ASSERT_EQ(asking.claim(), SingleRun::Outcome::First);
    asking.setWindowPlace([] { return std::optional<QPoint>(QPoint(3, 3)); });
    EXPECT_EQ(asking.otherWindowPlaces(300), QList<QPoint>{QPoint(-12, 345)});

    // A run whose window is gone tells nothing.
    QMetaObject::invokeMethod(
        answering, [this] { answering->setWindowPlace([] { return std::optional<QPoint>(); }); },
        Qt::BlockingQueuedConnection);
    EXPECT_EQ(asking.otherWindowPlaces(300), QList<QPoint>());
}

TEST_F(SingleRunTest, WithoutARuntimeFolderEachRunGoesOn)
{
    // A runtime folder that cannot be made, nor the one in the temporary folder that
    // stands in for it: their parent is a file.
    const QString blocker = folder.filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    const bool temporarySet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(blocker + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(blocker));
    EXPECT_EQ(SingleRun::serverPath(wordBook()), QString());
    SingleRun first(wordBook());
    SingleRun second(wordBook());
    EXPECT_EQ(first.claim(), SingleRun::Outcome::First);
    EXPECT_EQ(second.claim(), SingleRun::Outcome::First);
    if (temporarySet)
        qputenv("TMPDIR", savedTemporary);
    else
        qunsetenv("TMPDIR");
}

}  // namespace
