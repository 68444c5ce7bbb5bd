// When the autosave copy is written: only once claimed, after a change, one at a time,
// never during a save, and gone once the word book is safe.
#include "learnerfiles/autosave.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/autosavescheduler.h"
#include "wordbook/wordbookdocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets its own word book, folder and scheduler. The scheduler stands last because
// members are destroyed in reverse order: it goes first, while the book and the counter its
// callback reaches through this are still there.
class AutosaveSchedulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Set before a test makes its AutosaveCopy, so that what is written under the data home
        // lands in the temporary folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        book.replaceLines({QStringLiteral("apple_りんご"), QStringLiteral("book_本")});
    }
    // A variable that was not set comes back as an empty one, which the XDG rules read the same
    // way.
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }

    QString wordBookPath() const { return folder.filePath(QStringLiteral("mimi.ttk")); }
    // Finds a timer by object name among the scheduler's children. An unknown name gives null,
    // which the tests would dereference, so a timer renamed there is renamed here.
    QTimer* timer(const char* name) const { return scheduler.findChild<QTimer*>(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    QByteArray savedDataHome;
    WordBookDocument book;
    int linesTaken = 0;
    AutosaveScheduler scheduler{[this] {
        ++linesTaken;
        return AutosaveContent{book.snapshot(), std::nullopt};
    }};
};

TEST_F(AutosaveSchedulerTest, WritesNothingBeforeItIsClaimed)
{
    scheduler.wordBookChanged();
    EXPECT_FALSE(scheduler.isPending());
    EXPECT_FALSE(timer("autosaveTimer")->isActive());
    scheduler.writeCopy();
    EXPECT_EQ(linesTaken, 0);
    EXPECT_FALSE(QFile::exists(autosavePath(wordBookPath())));
}

TEST_F(AutosaveSchedulerTest, WritesTheLinesAfterAChangeAndGoesOnceTheWordBookIsSafe)
{
    auto copy = std::make_unique<AutosaveCopy>(wordBookPath());
    ASSERT_TRUE(copy->isHeld());
    const QString path = copy->path();
    scheduler.claim(std::move(copy));

    scheduler.writeCopy();  // no change yet
    EXPECT_EQ(linesTaken, 0);
    scheduler.wordBookChanged();
    EXPECT_TRUE(scheduler.isPending());
    EXPECT_TRUE(timer("autosaveTimer")->isActive());
    EXPECT_TRUE(timer("autosaveMaxWaitTimer")->isActive());

    // A save pauses it; a save that found no place lets it go on.
    scheduler.pause();
    EXPECT_FALSE(timer("autosaveTimer")->isActive());
    EXPECT_FALSE(timer("autosaveMaxWaitTimer")->isActive());
    scheduler.resume();
    EXPECT_TRUE(timer("autosaveTimer")->isActive());

    scheduler.writeCopy();
    scheduler.waitForCopy();
    EXPECT_EQ(linesTaken, 1);
    EXPECT_FALSE(scheduler.isPending());
    EXPECT_EQ(loadWordBookFile(path), book.lines());

    // With a change pending, discarding drops it along with the file, and the claim too: the
    // change made afterwards no longer counts as pending.
    scheduler.wordBookChanged();
    scheduler.discard();
    EXPECT_FALSE(scheduler.isPending());
    EXPECT_FALSE(QFile::exists(path));
    scheduler.wordBookChanged();
    EXPECT_FALSE(scheduler.isPending());
}

} // namespace
