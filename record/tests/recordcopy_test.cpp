// Another machine's version of the learning record (a sync tool's conflict copy) is
// taken in as a union of lines: what the record lacks is appended, each line once, and
// the record reads the appended answers as if they had always been there.
#include "record/learningrecord.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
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
    // empty one, and its own header. Only answers are taken: the damaged line would
    // stay in the append-only record for good.
    writeBytes(copyPath(), header + a + c + "\n" + "not an answer\n" + b + c + d);
    LearningRecord record(recordPath());
    record.read();
    const LearningRecord::CopyTakenIn taken = record.takeInCopy(copyPath());
    EXPECT_TRUE(taken.done);
    EXPECT_EQ(taken.appended, 2);
    EXPECT_EQ(taken.skipped, 1);
    EXPECT_EQ(readBytes(recordPath()), header + a + b + c + d);
    EXPECT_EQ(record.answers().size(), 4u);
    EXPECT_EQ(record.skippedLines(), 0);
    EXPECT_NE(record.find(u"dog", u"語"), nullptr);
    EXPECT_EQ(readBytes(copyPath()), header + a + c + "\n" + "not an answer\n" + b + c + d);

    // Taken in once more, it brings nothing.
    const LearningRecord::CopyTakenIn again = record.takeInCopy(copyPath());
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.appended, 0);
    EXPECT_EQ(readBytes(recordPath()), header + a + b + c + d);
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

// A copy whose last line was cut off: the cut line is never taken, whether the record
// holds it whole or not, and even when what is left of it reads as an answer.
TEST_F(RecordCopyTest, ACopyWithACutOffLastLine)
{
    struct Case
    {
        const char* what;
        QByteArray record;
        QByteArray copy;
        QByteArray after;
        qsizetype skipped;
    };
    const QByteArray cutInTheOutcome = QByteArray("2026-05-02T10:01:00+09:00\tJE\tdog\t語\tx\tco");
    const Case cases[] = {
        {"the record holds it whole", header + a + b, header + a + c + b.left(20), header + a + b + c, 1},
        {"the record lacks it", header + a, header + a + c + d.left(20), header + a + c, 1},
        {"cut in its outcome", header + a, header + a + c + cutInTheOutcome, header + a + c, 1},
        {"cut just before its line end", header + a, header + a + c + d.chopped(1), header + a + c, 1},
        {"the record's own last line cut off", header + a + b.left(10), header + a + b,
         header + a + b.left(10) + '\n' + b, 0},
    };
    for (const Case& t : cases) {
        writeBytes(recordPath(), t.record);
        writeBytes(copyPath(), t.copy);
        LearningRecord record(recordPath());
        record.read();
        const LearningRecord::CopyTakenIn taken = record.takeInCopy(copyPath());
        EXPECT_TRUE(taken.done) << t.what;
        EXPECT_EQ(taken.skipped, t.skipped) << t.what;
        EXPECT_EQ(readBytes(recordPath()), t.after) << t.what;
    }
}

// What a copy's line must be to be taken: an answer as the record writes it, in any
// of the three directions (a listening test writes "LE").
TEST_F(RecordCopyTest, OnlyLinesThatAreAnswersAreTaken)
{
    struct Case
    {
        const char* what;
        QByteArray line;
        bool taken;
    };
    const Case cases[] = {
        {"English to Japanese", "2026-05-03T10:00:00+09:00\tEJ\tegg\t卵\t卵\tright", true},
        {"Japanese to English", "2026-05-03T10:00:00+09:00\tJE\tegg\t卵\tegg\twrong", true},
        {"listening", "2026-05-03T10:00:00+09:00\tLE\tegg\t卵\tegg\tright", true},
        {"overruled", "2026-05-03T10:00:00+09:00\tJE\tegg\t卵\teg\toverruled", true},
        {"UTC and escapes", "2026-05-03T01:00:00Z\tEJ\ta\\tb\t\\\\\t\\n\twrong", true},
        {"CR LF", "2026-05-03T10:00:00+09:00\tEJ\tegg\t卵\t卵\tright\r", true},
        {"five fields", "2026-05-03T10:00:00+09:00\tEJ\tegg\t卵\tright", false},
        {"seven fields", "2026-05-03T10:00:00+09:00\tEJ\tegg\t卵\t卵\tright\tmore", false},
        {"a day that does not exist", "2026-02-31T10:00:00+09:00\tEJ\tegg\t卵\t卵\tright", false},
        {"no time", "yesterday\tEJ\tegg\t卵\t卵\tright", false},
        {"an unknown direction", "2026-05-03T10:00:00+09:00\tEE\tegg\t卵\t卵\tright", false},
        {"an unknown outcome", "2026-05-03T10:00:00+09:00\tEJ\tegg\t卵\t卵\tmaybe", false},
        {"a bad escape", "2026-05-03T10:00:00+09:00\tEJ\te\\gg\t卵\t卵\tright", false},
        {"text", "The quick brown fox", false},
    };
    for (const Case& t : cases) {
        writeBytes(recordPath(), header + a);
        writeBytes(copyPath(), header + t.line + '\n');
        LearningRecord record(recordPath());
        record.read();
        const LearningRecord::CopyTakenIn taken = record.takeInCopy(copyPath());
        EXPECT_TRUE(taken.done) << t.what;
        EXPECT_EQ(taken.appended, t.taken ? 1 : 0) << t.what;
        EXPECT_EQ(taken.skipped, t.taken ? 0 : 1) << t.what;
        EXPECT_EQ(readBytes(recordPath()), t.taken ? header + a + t.line + '\n' : header + a) << t.what;
    }
}

// A megabyte of random bytes under a copy's name: nothing of it goes into the record,
// and every line of it is counted as skipped.
TEST_F(RecordCopyTest, AGarbageCopyAddsNothing)
{
    writeBytes(recordPath(), header + a + b);
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(20261217);
    for (char& byte : garbage)
        byte = char(generator.bounded(256));
    // Lines of plausible length, as text with random bytes would have.
    for (qsizetype at = 0; at < garbage.size(); at += 200)
        garbage[at] = '\n';
    writeBytes(copyPath(), garbage);
    LearningRecord record(recordPath());
    record.read();
    const LearningRecord::CopyTakenIn taken = record.takeInCopy(copyPath());
    EXPECT_TRUE(taken.done);
    EXPECT_EQ(taken.appended, 0);
    EXPECT_GT(taken.skipped, 5000);
    EXPECT_EQ(readBytes(recordPath()), header + a + b);
    EXPECT_EQ(record.answers().size(), 2u);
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
