// Another machine's version of the learning record (a sync tool's conflict copy) is
// taken in as a union of lines: what the record lacks is appended, each line once, and
// the record reads the appended answers as if they had always been there.
#include "record/learningrecord.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray line(const char* time, const char* english, const char* outcome)
{
    return QByteArray(time) + "\tEJ\t" + english + "\t語\tx\t" + outcome + '\n';
}

const QByteArray header = "# mimi record 1\n";
const QByteArray a = line("2026-05-01T10:00:00+09:00", "apple", "right");
const QByteArray b = line("2026-05-01T10:01:00+09:00", "bird", "wrong");
const QByteArray c = line("2026-05-02T10:00:00+09:00", "cat", "right");
const QByteArray d = line("2026-05-02T10:01:00+09:00", "dog", "right");

class RecordCopyTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString recordPath() const { return dir.filePath(QStringLiteral("mimi.record")); }
    QString copyPath() const { return dir.filePath(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEFG.record")); }
};

TEST_F(RecordCopyTest, TheCopysLinesTheRecordLacksAreAppendedEachOnce)
{
    writeBytes(recordPath(), header + a + b);
    // The copy holds the record's lines, two new ones (one twice), a damaged line, an
    // empty one, and its own header.
    writeBytes(copyPath(), header + a + c + "\n" + "not an answer\n" + b + c + d);
    LearningRecord record(recordPath());
    record.read();
    const LearningRecord::CopyTakenIn taken = record.takeInCopy(copyPath());
    EXPECT_TRUE(taken.done);
    EXPECT_EQ(taken.appended, 3);
    EXPECT_EQ(readBytes(recordPath()), header + a + b + c + "not an answer\n" + d);
    EXPECT_EQ(record.answers().size(), 4u);
    EXPECT_EQ(record.skippedLines(), 1);
    EXPECT_NE(record.find(u"dog", u"語"), nullptr);
    EXPECT_EQ(readBytes(copyPath()), header + a + c + "\n" + "not an answer\n" + b + c + d);

    // Taken in once more, it brings nothing.
    const LearningRecord::CopyTakenIn again = record.takeInCopy(copyPath());
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.appended, 0);
    EXPECT_EQ(readBytes(recordPath()), header + a + b + c + "not an answer\n" + d);
}

// Two machines answered in turn on the same days: the appended answers are older than
// the record's last ones. What the record makes of them is what it makes of the same
// answers written in time order.
TEST_F(RecordCopyTest, AnInterleavedPairOfRecordsReadsAsTheirAnswersInTimeOrder)
{
    QByteArray here = header;
    QByteArray there = header;
    QByteArray inOrder = header;
    const char* outcomes[] = {"right", "wrong", "right", "right", "wrong", "right", "right", "right"};
    for (int i = 0; i < 8; ++i) {
        const QByteArray time = QStringLiteral("2026-05-%1T10:00:00+09:00").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray answer = line(time.constData(), "apple", outcomes[i]);
        (i % 2 == 0 ? here : there) += answer;
        inOrder += answer;
    }
    writeBytes(recordPath(), here);
    writeBytes(copyPath(), there);
    LearningRecord record(recordPath());
    record.read();
    EXPECT_EQ(record.takeInCopy(copyPath()).appended, 4);

    const QString orderedPath = dir.filePath(QStringLiteral("ordered.record"));
    writeBytes(orderedPath, inOrder);
    LearningRecord ordered(orderedPath);
    ordered.read();
    LearningRecord reread(recordPath());
    reread.read();
    for (const LearningRecord* merged : {&record, &reread}) {
        ASSERT_NE(merged->find(u"apple", u"語"), nullptr);
        const LeitnerState& state = merged->find(u"apple", u"語")->direction[0];
        const LeitnerState& expected = ordered.find(u"apple", u"語")->direction[0];
        EXPECT_EQ(state.box, expected.box);
        EXPECT_EQ(state.asked, expected.asked);
        EXPECT_EQ(state.right, expected.right);
        EXPECT_EQ(state.lastAsked, expected.lastAsked);
        EXPECT_EQ(merged->answers().size(), 8u);
    }
}

// A copy whose last line was cut off: when the record holds that line whole, the cut
// one is not taken; one the record does not hold is carried as it is, after the
// copy's other new lines.
TEST_F(RecordCopyTest, ACopyWithACutOffLastLine)
{
    struct Case
    {
        const char* what;
        QByteArray record;
        QByteArray copy;
        QByteArray after;
    };
    const Case cases[] = {
        {"the record holds it whole", header + a + b, header + a + c + b.left(20), header + a + b + c},
        {"the record lacks it", header + a, header + a + c + d.left(20), header + a + c + d.left(20) + '\n'},
        {"the record's own last line cut off", header + a + b.left(10), header + a + b,
         header + a + b.left(10) + '\n' + b},
    };
    for (const Case& t : cases) {
        writeBytes(recordPath(), t.record);
        writeBytes(copyPath(), t.copy);
        LearningRecord record(recordPath());
        record.read();
        EXPECT_TRUE(record.takeInCopy(copyPath()).done) << t.what;
        EXPECT_EQ(readBytes(recordPath()), t.after) << t.what;
    }
}

TEST_F(RecordCopyTest, ACopyOrRecordThatCannotBeReadOrWrittenLosesNothing)
{
    // A copy that cannot be read (a folder by its name).
    writeBytes(recordPath(), header + a);
    ASSERT_TRUE(QDir().mkdir(copyPath()));
    LearningRecord record(recordPath());
    record.read();
    const LearningRecord::CopyTakenIn unreadCopy = record.takeInCopy(copyPath());
    EXPECT_FALSE(unreadCopy.done);
    EXPECT_EQ(unreadCopy.appended, 0);
    EXPECT_EQ(readBytes(recordPath()), header + a);

    // A record file that cannot be read or written: the copy is not done with.
    const QString otherCopy = dir.filePath(QStringLiteral("mimi (conflicted copy 2026-12-18 093012).record"));
    writeBytes(otherCopy, header + b);
    const QString folderRecord = dir.filePath(QStringLiteral("folder.record"));
    ASSERT_TRUE(QDir().mkdir(folderRecord));
    LearningRecord unwritable(folderRecord);
    unwritable.read();
    EXPECT_FALSE(unwritable.takeInCopy(otherCopy).done);
    EXPECT_EQ(readBytes(otherCopy), header + b);
}

// A sync tool renames the record into a conflict copy of its own and puts the other
// machine's version in its place: the answers that follow go to the record's name,
// not to the renamed file.
TEST_F(RecordCopyTest, AnswersFollowTheRecordsNameWhenItIsReplaced)
{
    writeBytes(recordPath(), header + a);
    LearningRecord record(recordPath());
    record.read();
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);
    ASSERT_TRUE(record.append({time, AnswerDirection::EnglishToJapanese, u"egg"_qs, u"卵"_qs, u"卵"_qs, true}));
    ASSERT_TRUE(QFile::rename(recordPath(), copyPath()));
    writeBytes(recordPath(), header + a + b);
    ASSERT_TRUE(record.append({time.addSecs(60), AnswerDirection::EnglishToJapanese, u"fish"_qs, u"魚"_qs, u"魚"_qs, true}));
    EXPECT_TRUE(readBytes(recordPath()).startsWith(header + a + b));
    EXPECT_TRUE(readBytes(recordPath()).contains("fish"));
    EXPECT_FALSE(readBytes(copyPath()).contains("fish"));

    // Taking the copy in then brings the answer it holds, and only that.
    EXPECT_EQ(record.takeInCopy(copyPath()).appended, 1);
    const QByteArray after = readBytes(recordPath());
    EXPECT_EQ(after.count("egg"), 1);
    EXPECT_EQ(after.count("fish"), 1);
}

} // namespace
