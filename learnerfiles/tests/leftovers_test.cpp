// The atomic write's temporary files left behind by a run that ended in the middle of
// a write: removed when no live run can be writing them, the learner's own files never.
#include "learnerfiles/leftovers.h"
#include "testsupport/filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TemporaryFileName, OnlyTheSaveFilesRandomNames)
{
    struct Case
    {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {"mimi.ttk.aBcDeF", true},
        {"mimi.ttk.QwErTy", true},
        {"mimi.ttk.xYzzyq", true},
        {"mimi.ttk.backup", false},   // the learner's: one word
        {"mimi.ttk.BACKUP", false},
        {"mimi.ttk.Broken", false},
        {"mimi.ttk.aBcDe", false},    // five letters
        {"mimi.ttk.aBcDeFg", false},  // seven
        {"mimi.ttk.aBc1eF", false},   // a digit
        {"mimi.ttkaaBcDeF", false},
        {"mimi.ini.aBcDeF", false},   // another file's
        {"xmimi.ttk.aBcDeF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTemporaryFileName(QString::fromLatin1(c.name), QStringLiteral("mimi.ttk")), c.temporary) << c.name;
}

// The name a save file gives its temporary file is one of these, whenever one is made.
TEST(TemporaryFileName, MatchesWhatTheAtomicWriteLeaves)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "old");
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    ASSERT_TRUE(file.flush());
    const QStringList during = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : during) {
        if (name != QStringLiteral("mimi.ttk")) {
            EXPECT_TRUE(isTemporaryFileName(name, QStringLiteral("mimi.ttk"))) << name.toStdString();
        }
    }
    file.cancelWriting();
}

TEST(LeftoverTemporaryFiles, OldOnesAreRemovedFreshOnesKeptUnlessNoOtherRunWrites)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "book");
    const QString killed = folder.filePath(QStringLiteral("mimi.ttk.aBcDeF"));
    const QString live = folder.filePath(QStringLiteral("mimi.ttk.GhIjKl"));
    const QString own = folder.filePath(QStringLiteral("mimi.ttk.backup"));
    for (const QString& file : {killed, live, own})
        writeBytes(file, "partial");
    // A write that ended an hour ago: no run is writing it any more.
    for (const QString& file : {killed, own})
        ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(file, 3600));

    EXPECT_EQ(removeLeftoverTemporaryFiles(path, liveWriteAge), QStringList({killed}));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_EQ(readBytes(path), "book");
    EXPECT_TRUE(QFileInfo::exists(own));
    // Where no other run can be writing (this run holds the word book), every one goes.
    EXPECT_EQ(removeLeftoverTemporaryFiles(path, std::chrono::seconds(0)), QStringList({live}));
    EXPECT_TRUE(QFileInfo::exists(own));
}

} // namespace
