// Following the word book file while the program runs: another writer's version is
// merged into the editor's document three ways, as one undo step; what cannot be a
// whole word book is never merged; sync tools' conflict copies are taken in.
#include "wordbook/wordbookfilewatch.h"

#include "formats/rtfwriter.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/filebytes.h"
#include "wordbook/wordbookdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <gtest/gtest.h>

namespace {

class WordBookFileWatchTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::shared_ptr<WordBookDocument> book = std::make_shared<WordBookDocument>();
    QString path() const { return folder.filePath(QStringLiteral("mimi.ttk")); }

    // The file and the document hold lines, the base of the merges.
    std::unique_ptr<WordBookFileWatch> watchOver(const QStringList& lines)
    {
        saveWordBookFile(path(), lines);
        book->replaceLines(lines);
        auto watch = std::make_unique<WordBookFileWatch>(book, path());
        watch->setBase(lines, WordBookFileWatch::stateOf(path()));
        return watch;
    }
    void type(const QString& line) { book->appendLines({line}); }
    // The file has settled: the watch takes it as it is.
    static void setModifiedAMinuteAgo(const QString& file)
    {
        setModifiedSecondsAgo(file, 60);
    }
    QStringList lines() { return book->lines(); }
    // Another writer replaces the file by a rename, as sync tools do.
    void replaceFileByRename(const QStringList& lines)
    {
        const QString incoming = folder.filePath(QStringLiteral(".incoming.tmp"));
        saveWordBookFile(incoming, lines);
        ::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path()).constData());
    }
};

TEST_F(WordBookFileWatchTest, AnotherWritersChangesAreMergedAsOneUndoStep)
{
    const auto watch = watchOver({u"a_x"_qs, u"b_y"_qs, u"c_z"_qs});
    type(QStringLiteral("typed_ここ"));
    replaceFileByRename({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs});
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    EXPECT_FALSE(watch->fileUnchanged());
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Merged);
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"c_z"_qs, u"typed_ここ"_qs, u"new_よそ"_qs}));
    ASSERT_EQ(merged.count(), 1);
    EXPECT_EQ(merged[0][0].toInt(), 1);  // added
    EXPECT_EQ(merged[0][1].toInt(), 1);  // removed
    // Merging the same file again brings nothing: it is the base now.
    EXPECT_TRUE(watch->fileUnchanged());
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Unchanged);
    // One undo takes the whole merge back, and only the merge.
    book->document()->undo();
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"b_y"_qs, u"c_z"_qs, u"typed_ここ"_qs}));
}

TEST_F(WordBookFileWatchTest, RemovingTheLastLineAndLinesBesideEachOther)
{
    const auto watch = watchOver({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    replaceFileByRename({u"a"_qs, u"b"_qs});
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Merged);
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"b"_qs}));
    replaceFileByRename({u"b"_qs});
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Merged);
    EXPECT_EQ(lines(), QStringList({u"b"_qs}));
}

TEST_F(WordBookFileWatchTest, WhatCannotBeAWholeWordBookIsNeverMerged)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        WordBookFileWatch::Outcome outcome;
    };
    const Case cases[] = {
        {"binary data", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), WordBookFileWatch::Outcome::Unreadable},
        {"an RTF document still being written", "{\\rtf1\\ansi a_x\\par b_", WordBookFileWatch::Outcome::NotReady},
        {"an empty file", "", WordBookFileWatch::Outcome::NotReady},
    };
    for (const Case& c : cases) {
        const auto watch = watchOver({u"a_x"_qs, u"b_y"_qs});
        QSignalSpy unreadable(watch.get(), &WordBookFileWatch::unreadableFileFound);
        writeBytes(path(), c.bytes);
        EXPECT_EQ(watch->mergeChanges(true), c.outcome) << c.what;
        EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"b_y"_qs})) << c.what;
        EXPECT_EQ(unreadable.count(), c.outcome == WordBookFileWatch::Outcome::Unreadable ? 1 : 0) << c.what;
    }
}

TEST_F(WordBookFileWatchTest, AFileChangedAMomentAgoWaitsUnlessTheSaveAsks)
{
    const auto watch = watchOver({u"a"_qs});
    replaceFileByRename({u"a"_qs, u"b"_qs});
    EXPECT_EQ(watch->mergeChanges(), WordBookFileWatch::Outcome::NotReady);
    EXPECT_EQ(lines(), QStringList({u"a"_qs}));
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Merged);
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"b"_qs}));
}

// A sync tool may replace the file within the same millisecond by one of the same
// size (one word changed for another of its length): that is a change all the same.
TEST_F(WordBookFileWatchTest, AFileOfTheSameSizeAndTimeReplacingItIsAChange)
{
    const auto watch = watchOver({u"a_x"_qs, u"b_y"_qs});
    const QDateTime modified = QFileInfo(path()).lastModified();
    replaceFileByRename({u"a_x"_qs, u"c_z"_qs});
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(QFileInfo(path()).lastModified(), modified);
    EXPECT_FALSE(watch->fileUnchanged());
    EXPECT_EQ(watch->mergeChanges(true), WordBookFileWatch::Outcome::Merged);
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"c_z"_qs}));
}

// The watcher notices a rename in the folder by itself and merges once the file has
// settled; while merges are not allowed (the document is being filled), it waits.
TEST_F(WordBookFileWatchTest, TheWatcherMergesFromTheEventLoop)
{
    const auto watch = watchOver({u"a"_qs, u"b"_qs});
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->setMergesAllowed(false);
    replaceFileByRename({u"a"_qs, u"c"_qs});
    EXPECT_FALSE(merged.wait(2500));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"b"_qs}));
    watch->setMergesAllowed(true);
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"c"_qs}));
}

// The file that came by a rename is watched in turn.
TEST_F(WordBookFileWatchTest, TheReplacedFileIsWatchedInTurn)
{
    const auto watch = watchOver({u"a"_qs, u"b"_qs});
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->setMergesAllowed(true);
    replaceFileByRename({u"a"_qs, u"c"_qs});
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"c"_qs}));
    replaceFileByRename({u"a"_qs, u"c"_qs, u"d"_qs});
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"c"_qs, u"d"_qs}));
}

// The merge the watch computes in the background gives what the merge at once gives.
TEST_F(WordBookFileWatchTest, TheMergeInTheBackgroundIsTheSameMergeAsOneUndoStep)
{
    const auto watch = watchOver({u"a_x"_qs, u"b_y"_qs, u"c_z"_qs});
    type(QStringLiteral("typed_ここ"));
    replaceFileByRename({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs});
    setModifiedAMinuteAgo(path());
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->mergeChangesInBackground();
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"c_z"_qs, u"typed_ここ"_qs, u"new_よそ"_qs}));
    EXPECT_EQ(merged[0][0].toInt(), 1);
    EXPECT_EQ(merged[0][1].toInt(), 1);
    EXPECT_TRUE(watch->fileUnchanged());
    book->document()->undo();
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"b_y"_qs, u"c_z"_qs, u"typed_ここ"_qs}));
}

// The program ends while a large merge is computed in the background: stopping the
// watch cancels it without waiting, the work ends soon after (it looks at its cancel
// flag every few thousand lines), and nothing of it reaches the document.
TEST_F(WordBookFileWatchTest, StoppingCancelsAMergeUnderWayWhichThenChangesNothing)
{
    QStringList base;
    for (int i = 0; i < 300'000; ++i)
        base.append(QStringLiteral("word%1_語%1").arg(i));
    auto watch = watchOver(base);
    QStringList theirs = base.mid(1000);
    theirs.append(u"new_よそ"_qs);
    replaceFileByRename(theirs);
    setModifiedAMinuteAgo(path());
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->mergeChangesInBackground();
    ASSERT_TRUE(watch->isMergingInBackground());
    QThread::msleep(30);
    QElapsedTimer clock;
    clock.start();
    watch->stop();
    watch.reset();
    const qint64 stopMs = clock.elapsed();
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10'000));
    const qint64 endedMs = clock.elapsed();
    // Generous bounds (the figures come from merge_bench): neither waits for the merge.
    EXPECT_LT(stopMs, 1'000);
    EXPECT_LT(endedMs, 2'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(merged.count(), 0);
    EXPECT_EQ(lines(), base);
}

// The learner edits while the merge is computed: the merge computed from the snapshot
// would drop the line at the position the removed line had (the typed one, once the
// first line is gone); it is computed again on the document as it is.
TEST_F(WordBookFileWatchTest, AnEditMadeWhileTheMergeIsComputedIsNotLost)
{
    const auto watch = watchOver({u"a"_qs, u"b"_qs, u"c"_qs});
    replaceFileByRename({u"a"_qs, u"b"_qs});  // c removed elsewhere
    setModifiedAMinuteAgo(path());
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->mergeChangesInBackground();
    // The result comes through the event loop: this edit is made before it is applied,
    // after the snapshot was taken.
    QTextCursor cursor(book->document());
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    type(QStringLiteral("typed_ここ"));
    ASSERT_EQ(lines(), QStringList({u"b"_qs, u"c"_qs, u"typed_ここ"_qs}));
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"b"_qs, u"typed_ここ"_qs}));
    EXPECT_EQ(merged.count(), 1);
    EXPECT_EQ(merged[0][0].toInt(), 0);
    EXPECT_EQ(merged[0][1].toInt(), 1);
}

// The file a rename replaced may live on, held open by another program: the watch
// follows the name to the new file, whose later writes in place (which the folder
// does not tell of) are noticed too.
TEST_F(WordBookFileWatchTest, TheWatchFollowsTheNameWhenTheReplacedFileIsHeldOpen)
{
    const auto watch = watchOver({u"a"_qs, u"b"_qs});
    QFile heldElsewhere(path());
    ASSERT_TRUE(heldElsewhere.open(QIODevice::ReadOnly));
    QSignalSpy merged(watch.get(), &WordBookFileWatch::changesMerged);
    watch->setMergesAllowed(true);
    replaceFileByRename({u"a"_qs, u"c"_qs});
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"c"_qs}));
    // The new content is made elsewhere: nothing but the write itself happens in the folder.
    const QTemporaryDir elsewhere;
    const QString written = elsewhere.filePath(QStringLiteral("written.ttk"));
    saveWordBookFile(written, {u"a"_qs, u"c"_qs, u"d"_qs});
    writeBytes(path(), readBytes(written));
    ASSERT_TRUE(merged.wait(10000));
    EXPECT_EQ(lines(), QStringList({u"a"_qs, u"c"_qs, u"d"_qs}));
}

TEST_F(WordBookFileWatchTest, ConflictCopiesAreTakenInAsAUnionAndMovedToTheBackups)
{
    const auto watch = watchOver({u"a_x"_qs, u"b_y"_qs});
    const QString name = QStringLiteral("mimi (Hanako's conflicted copy 2026-12-18).ttk");
    const QString copy = folder.filePath(name);
    saveWordBookFile(copy, {u"a_x"_qs, u"c_z"_qs, u"c_z"_qs});
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(copy, 60));
    QSignalSpy takenIn(watch.get(), &WordBookFileWatch::conflictCopyTakenIn);
    watch->takeInConflictCopies();
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"b_y"_qs, u"c_z"_qs, u"c_z"_qs}));
    ASSERT_EQ(takenIn.count(), 1);
    EXPECT_EQ(takenIn[0][0].toString(), name);
    EXPECT_EQ(takenIn[0][1].toInt(), 2);
    const QString moved = folder.filePath(QStringLiteral("backups/") + name);
    EXPECT_EQ(takenIn[0][2].toString(), moved);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(loadWordBookFile(moved), QStringList({u"a_x"_qs, u"c_z"_qs, u"c_z"_qs}));
    book->document()->undo();
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs, u"b_y"_qs}));
    // Nothing more to take in.
    watch->takeInConflictCopies();
    EXPECT_EQ(takenIn.count(), 1);
}

// A copy cut off where its machine stopped writing it: its whole lines are taken in,
// the line it cut short is not, and the copy goes to the backups as a whole one does.
TEST_F(WordBookFileWatchTest, ACutOffConflictCopyGivesItsWholeLines)
{
    const auto watch = watchOver({u"a_x"_qs});
    QStringList copyLines;
    for (int i = 0; i < 40; ++i)
        copyLines.append(QStringLiteral("word%1_単語%1").arg(i, 2, 10, QLatin1Char('0')));
    const QByteArray whole = writeRtf(copyLines);
    // Cut in the middle of the 30th line's Japanese half.
    const qsizetype cut = whole.indexOf("word29_") + 10;
    const QString name = QStringLiteral("mimi.sync-conflict-20261217-101010-ABCDEFG.ttk");
    const QString copy = folder.filePath(name);
    writeBytes(copy, whole.first(cut));
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(copy, 60));
    QSignalSpy takenIn(watch.get(), &WordBookFileWatch::conflictCopyTakenIn);
    watch->takeInConflictCopies();
    EXPECT_EQ(lines(), QStringList({u"a_x"_qs}) + copyLines.first(29));
    ASSERT_EQ(takenIn.count(), 1);
    EXPECT_EQ(takenIn[0][1].toInt(), 29);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("backups/") + name)), whole.first(cut));
}

} // namespace
