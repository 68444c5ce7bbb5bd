// Dated backups of the word book in the folder "backups" beside it: one a day, the
// newest 14, the same content not twice, and never in the save's way.
#include "learnerfiles/datedbackups.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

// The word book changes as every save of it goes: a new file renamed over the old one
// (the backup of the day may be the old file itself).
void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString incoming = path + QStringLiteral(".new");
    writeBytes(incoming, bytes);
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(incoming, path));
}

class DatedBackupsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString wordBookPath() const { return folder.filePath(QStringLiteral("mimi.ttk")); }
    QString backupPath(const char* day) const
    {
        return folder.filePath(QStringLiteral("backups/mimi-%1.ttk").arg(QLatin1String(day)));
    }
    static QDate day(const char* text) { return QDate::fromString(QLatin1String(text), Qt::ISODate); }
};

TEST_F(DatedBackupsTest, KeepsTheContentBeforeTheDaysFirstSaveOnly)
{
    replaceFile(wordBookPath(), "first");
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-18")), backupPath("2026-12-18"));
    EXPECT_EQ(readBytes(backupPath("2026-12-18")), "first");
#if defined(Q_OS_UNIX)
    // Made as a second name of the old file, not a copy of its bytes.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(wordBookPath()).constData(), &status), 0);
    EXPECT_EQ(status.st_nlink, 2u);
#endif
    // A later save on the same day keeps nothing more.
    replaceFile(wordBookPath(), "second");
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-18")), QString());
    EXPECT_EQ(readBytes(backupPath("2026-12-18")), "first");
    // The next day's first save keeps the content then.
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-19")), backupPath("2026-12-19"));
    EXPECT_EQ(readBytes(backupPath("2026-12-19")), "second");
    EXPECT_EQ(datedBackups(wordBookPath()),
              QStringList({backupPath("2026-12-18"), backupPath("2026-12-19")}));
}

TEST_F(DatedBackupsTest, TheSameContentAsTheNewestBackupIsNotKeptTwice)
{
    replaceFile(wordBookPath(), "unchanged");
    EXPECT_FALSE(keepDatedBackup(wordBookPath(), day("2026-12-01")).isEmpty());
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-02")), QString());
    EXPECT_FALSE(QFileInfo::exists(backupPath("2026-12-02")));
    // Content that equals an older backup but not the newest is kept.
    replaceFile(wordBookPath(), "changed");
    EXPECT_FALSE(keepDatedBackup(wordBookPath(), day("2026-12-03")).isEmpty());
    replaceFile(wordBookPath(), "unchanged");
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-04")), backupPath("2026-12-04"));
}

TEST_F(DatedBackupsTest, TheNewestFourteenAreKept)
{
    QDate date = day("2026-11-20");
    for (int i = 0; i < 20; ++i, date = date.addDays(1)) {
        replaceFile(wordBookPath(), QByteArray::number(i));
        ASSERT_FALSE(keepDatedBackup(wordBookPath(), date).isEmpty()) << i;
    }
    const QStringList backups = datedBackups(wordBookPath());
    ASSERT_EQ(backups.size(), keptBackups);
    EXPECT_EQ(backups.first(), backupPath("2026-11-26"));
    EXPECT_EQ(backups.last(), backupPath("2026-12-09"));
    EXPECT_FALSE(QFileInfo::exists(backupPath("2026-11-25")));
    // Other files in the folder are no backups and stay.
    writeBytes(folder.filePath(QStringLiteral("backups/notes.txt")), "mine");
    writeBytes(folder.filePath(QStringLiteral("backups/mimi-2026-11-01.ttk.txt")), "mine");
    replaceFile(wordBookPath(), "new");
    keepDatedBackup(wordBookPath(), day("2026-12-10"));
    EXPECT_EQ(datedBackups(wordBookPath()).size(), keptBackups);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("backups/notes.txt"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("backups/mimi-2026-11-01.ttk.txt"))));
}

TEST_F(DatedBackupsTest, NoFileMeansNoBackup)
{
    EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-18")), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("backups"))));
}

// A file where the folder should be (it takes no file, for root too): no backup, no
// error; the caller's save goes on.
TEST_F(DatedBackupsTest, AnUnwritableBackupsFolderThrowsNothing)
{
    replaceFile(wordBookPath(), "words");
    writeBytes(folder.filePath(QStringLiteral("backups")), "a file");
    EXPECT_NO_THROW(EXPECT_EQ(keepDatedBackup(wordBookPath(), day("2026-12-18")), QString()));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("backups"))), "a file");
}

} // namespace
