// The learning record's conflict copies beside it, with each sync tool's naming: taken
// in and moved into the backups folder; what cannot be taken in stays where it is.
#include "app/recordcopies.h"

#include "record/learningrecord.h"
#include "testsupport/filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray header = "# mimi record 1\n";

QByteArray answer(int day)
{
    return QStringLiteral("2026-05-%1T10:00:00+09:00\tEJ\tword%1\t語\tx\tright\n").arg(day, 2, 10, QLatin1Char('0')).toUtf8();
}

class RecordCopiesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString backups() const { return dir.filePath(QStringLiteral("backups")); }
    // A file written a minute ago: no sync tool is writing it any more.
    void writeSettled(const QString& name, const QByteArray& bytes)
    {
        writeBytes(path(name), bytes);
        ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(path(name), 60));
    }
};

TEST_F(RecordCopiesTest, EachToolsCopiesAreTakenInAndMovedToTheBackups)
{
    writeBytes(path(QStringLiteral("mimi.record")), header + answer(1));
    const QString copies[] = {
        QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEFG.record"),
        QStringLiteral("mimi (conflicted copy 2026-12-18 093012).record"),
        QStringLiteral("mimi (Hanako's conflicted copy 2026-12-18).record"),
    };
    for (int i = 0; i < 3; ++i)
        writeSettled(copies[i], header + answer(1) + answer(2 + i) + answer(10));
    // Not the record's copies: left alone.
    const QString others[] = {
        QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEFG.ttk"),
        QStringLiteral("mimi (notes).record"),
        QStringLiteral("other.sync-conflict-20261218-093012-ABCDEFG.record"),
    };
    for (const QString& other : others)
        writeSettled(other, header + answer(20));

    LearningRecord record(path(QStringLiteral("mimi.record")));
    record.read();
    std::vector<QString> takenInBefore;
    const RecordCopiesTakenIn taken = takeInRecordCopies(record, backups(), takenInBefore);
    EXPECT_FALSE(taken.copyBeingWritten);
    ASSERT_EQ(taken.copies.size(), 3u);
    qsizetype appended = 0;
    for (const RecordCopyTakenIn& copy : taken.copies) {
        EXPECT_EQ(copy.movedTo, QDir(backups()).filePath(copy.copyName));
        EXPECT_FALSE(QFileInfo::exists(path(copy.copyName))) << copy.copyName.toStdString();
        EXPECT_TRUE(QFileInfo::exists(copy.movedTo)) << copy.copyName.toStdString();
        appended += copy.appended;
    }
    // Day 10 is in all three copies: appended once.
    EXPECT_EQ(appended, 4);
    const QByteArray after = readBytes(path(QStringLiteral("mimi.record")));
    for (int day : {1, 2, 3, 4, 10})
        EXPECT_EQ(after.count(answer(day)), 1) << day;
    EXPECT_EQ(record.answers().size(), 5u);
    for (const QString& other : others)
        EXPECT_TRUE(QFileInfo::exists(path(other))) << other.toStdString();
    EXPECT_TRUE(takenInBefore.empty());
}

TEST_F(RecordCopiesTest, ACopyBeingWrittenWaitsAndOneThatCannotBeTakenInStays)
{
    const QString fresh = QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEFG.record");
    writeBytes(path(fresh), header + answer(2));
    // The record cannot be written (a folder by its name): the copy is all there is of
    // its answers, and stays.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("mimi.record"))));
    const QString stuck = QStringLiteral("mimi (conflicted copy 2026-12-18 093012).record");
    writeSettled(stuck, header + answer(3));
    LearningRecord record(path(QStringLiteral("mimi.record")));
    record.read();
    std::vector<QString> takenInBefore;
    const RecordCopiesTakenIn taken = takeInRecordCopies(record, backups(), takenInBefore);
    EXPECT_TRUE(taken.copyBeingWritten);
    EXPECT_TRUE(taken.copies.empty());
    EXPECT_EQ(readBytes(path(fresh)), header + answer(2));
    EXPECT_EQ(readBytes(path(stuck)), header + answer(3));
    EXPECT_FALSE(QFileInfo::exists(backups()));
}

} // namespace
