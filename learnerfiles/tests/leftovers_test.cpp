// The atomic write's temporary files left behind by a run that ended in the middle of
// a write: removed when no live run can be writing them, the learner's own files never.
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/leftovers.h"
#include "testsupport/filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // The program's own: its mark and six random lower-case letters or digits,
        // word-like ones too.
        {"mimi.ttk.mimi-save-qwerty", true},
        {"mimi.ttk.mimi-save-a1b2c3", true},
        {"mimi.ttk.mimi-save-000000", true},
        {"mimi.ttk.mimi-save-backup", true},
        {"mimi.ttk.mimi-save-QWERTY", false},  // never made: upper case
        {"mimi.ttk.mimi-save-qwert", false},   // five
        {"mimi.ttk.mimi-save-qwertyu", false}, // seven
        {"mimi.ttk.mimi-save-qwer_y", false},
        {"mimi.ttk.mimi-saveqwerty", false},
        {"mimi.ttkmimi-save-qwerty", false},
        {"mimi.ini.mimi-save-qwerty", false},  // another file's
        // Earlier versions' random names.
        {"mimi.ttk.aBcDeF", true},
        {"mimi.ttk.QwErTy", true},
        {"mimi.ttk.xYzzyq", true},
        // Names the program's saves never make: the learner's own, which stay.
        {"mimi.ttk.qwerty", false},
        {"mimi.ttk.QWERTY", false},
        {"mimi.ttk.backup", false},
        {"mimi.ttk.BACKUP", false},
        {"mimi.ttk.Broken", false},
        {"mimi.ttk.aBcDe", false},    // five letters
        {"mimi.ttk.aBcDeFg", false},  // seven
        {"mimi.ttk.aBc1eF", false},   // a digit
        {"mimi.ttkaaBcDeF", false},
        {"mimi.ini.aBcDeF", false},   // another file's
        {"xmimi.ttk.aBcDeF", false},
        {"mimi.ttk.original", false},
        {"mimi.ttk.unreadable-2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTemporaryFileName(QString::fromLatin1(c.name), QStringLiteral("mimi.ttk")), c.temporary) << c.name;
}

// Every temporary file the program's atomic write makes is one that the rule removes
// once it is left behind: a few hundred writes, each looked at while only its rename is
// left (earlier, about 3 in 64 random names looked like a word and stayed).
TEST(TemporaryFileName, MatchesEveryNameTheAtomicWriteMakes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "old");
    int seen = 0;
    for (int write = 0; write < 300; ++write) {
        writeAtomically(path, [](QFileDevice& file) { return file.write("new", 3) == 3; }, [&] {
            for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) {
                if (name == QStringLiteral("mimi.ttk"))
                    continue;
                ++seen;
                EXPECT_TRUE(isTemporaryFileName(name, QStringLiteral("mimi.ttk"))) << name.toStdString();
            }
        });
    }
    EXPECT_EQ(seen, 300);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("mimi.ttk")}));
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
