// Sync tools' conflict copies beside the word book: each tool's naming, for any word
// book's name, and moving one away.
#include "learnerfiles/conflictcopies.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The false rows alter the start, the end, the extension or the length of the date, so a check
// that overlooks one of these fails here.
TEST(ConflictCopyName, EachToolsNamingForAnyWordBook)
{
    struct Case
    {
        // UTF-8, decoded in the loop below, as some rows hold Japanese names.
        const char* name;
        const char* original;
        // Whether name must count as a conflict copy of original.
        bool copy;
    };
    const Case cases[] = {
        {"mimi.sync-conflict-20261218-093012-ABCDEF7.ttk", "mimi.ttk", true},            // Syncthing
        {"英単語.sync-conflict-20261218-093012-7XQ2ZZA.ttk", "英単語.ttk", true},
        {"mimi (conflicted copy 2026-12-18 093012).ttk", "mimi.ttk", true},              // Nextcloud, ownCloud
        {"mimi (conflicted copy hanako 2026-12-18 093012).ttk", "mimi.ttk", true},       // with the user's name
        {"mimi (Hanako's conflicted copy 2026-12-18).ttk", "mimi.ttk", true},            // Dropbox
        {"mimi (Hanako's conflicted copy 2026-12-18 (1)).ttk", "mimi.ttk", true},
        {"my words (Taro's conflicted copy 2026-12-18).ttk", "my words.ttk", true},
        {"mimi_conflict-20261218-093012.ttk", "mimi.ttk", true},                         // ownCloud's newer clients
        {"mimi.ttk", "mimi.ttk", false},                                                 // the word book itself
        {"mimi.sync-conflict-20261218-093012-ABCDEF7.ini", "mimi.ttk", false},           // another file's
        {"mimi2.sync-conflict-20261218-093012-ABCDEF7.ttk", "mimi.ttk", false},          // another word book's
        {"xmimi (conflicted copy 2026-12-18 093012).ttk", "mimi.ttk", false},
        {"mimi.sync-conflict-2026121-093012-ABCDEF7.ttk", "mimi.ttk", false},            // not the tool's form
        {"mimi (copy).ttk", "mimi.ttk", false},
        {"mimi (conflicted copy 2026-12-18 093012).ttk.tmp", "mimi.ttk", false},
        {"mimi-2026-12-18.ttk", "mimi.ttk", false},                                      // a dated backup
        {"m.i (conflicted copy 2026-12-18 093012).ttk", "mxi.ttk", false},               // dots are no wildcards
    };
    // EXPECT lets the remaining rows run after a wrong one, and the streamed name tells which row
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(isConflictCopyName(QString::fromUtf8(c.name), QString::fromUtf8(c.original)), c.copy) << c.name;
}

// One folder goes through the whole course: find both copies, move one, let the same name appear
// again, move that too.
TEST(ConflictCopies, AreFoundBesideTheWordBookAndMovedWithoutReplacingAnything)
{
    QTemporaryDir folder;
    const QString wordBook = folder.filePath(QStringLiteral("mimi.ttk"));
    const QString syncthing = folder.filePath(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7.ttk"));
    const QString dropbox = folder.filePath(QStringLiteral("mimi (Hanako's conflicted copy 2026-12-18).ttk"));
    writeBytes(wordBook, "book");
    writeBytes(syncthing, "one");
    writeBytes(dropbox, "two");
    writeBytes(folder.filePath(QStringLiteral("other.ttk")), "other");
    // The order counts: dropbox was written second but comes first, as in name order, where the
    // space after "mimi" sorts before the ".". The word book itself and other.ttk must not be
    // listed.
    EXPECT_EQ(conflictCopiesOf(wordBook), QStringList({dropbox, syncthing}));

    // Not made here, so the first move has to make the folder.
    const QString backups = folder.filePath(QStringLiteral("backups"));
    const QString moved = moveConflictCopy(syncthing, backups);
    EXPECT_EQ(moved, QDir(backups).filePath(QFileInfo(syncthing).fileName()));
    EXPECT_EQ(readBytes(moved), "one");
    EXPECT_FALSE(QFileInfo::exists(syncthing));
    // The same name again: moved beside it under another name, nothing replaced.
    writeBytes(syncthing, "again");
    const QString second = moveConflictCopy(syncthing, backups);
    // The number goes before the extension, so the moved file still ends in ".ttk".
    EXPECT_EQ(second, QDir(backups).filePath(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7-2.ttk")));
    // Read again after the second move: the first moved copy must still hold its own bytes.
    EXPECT_EQ(readBytes(moved), "one");
    EXPECT_EQ(readBytes(second), "again");
    // The copies now in backups are not listed, only the one still beside the word book.
    EXPECT_EQ(conflictCopiesOf(wordBook), QStringList({dropbox}));
}

} // namespace
