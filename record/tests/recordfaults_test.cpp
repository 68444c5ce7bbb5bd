// The learning record under faults: something other than a file in its place, and a
// disk that fills up while an answer is written.
#include "record/learningrecord.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#include "testsupport/returnswithin.h"

#include <sys/stat.h>
#endif

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

RecordedAnswer answerOf(const QString& english, qint64 secondsAfterStart)
{
    return {start.addSecs(secondsAfterStart), AnswerDirection::EnglishToJapanese, english, u"語"_qs, u"語"_qs, true};
}

#ifdef Q_OS_UNIX
// A pipe in the record's place (another program's, or made by mistake) is never
// opened so that it could block: reading, appending and taking in a copy return at
// once, the record is told to be no file, and the pipe stays as it was.
TEST(RecordFaults, APipeInTheRecordsPlaceIsLeftAloneAndNeverBlocks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.record"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    const QString copy = folder.filePath(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEFG.record"));
    writeBytes(copy, "# mimi record 1\n2026-05-01T10:00:00+09:00\tEJ\tegg\t卵\t卵\tright\n");

    LearningRecord record(path);
    bool appended = true;
    LearningRecord::CopyTakenIn taken{true, 1, 0};
    EXPECT_TRUE(returnsWithin(std::chrono::seconds(5), path, [&] { record.read(); })) << "reading blocked";
    EXPECT_TRUE(returnsWithin(std::chrono::seconds(5), path, [&] { appended = record.append(answerOf(u"egg"_qs, 0)); }))
        << "appending blocked";
    EXPECT_TRUE(returnsWithin(std::chrono::seconds(5), path, [&] { taken = record.takeInCopy(copy); }))
        << "taking in a copy blocked";
    EXPECT_TRUE(returnsWithin(std::chrono::seconds(5), path, [&] { record.sync(); })) << "syncing blocked";

    EXPECT_TRUE(record.isSpecialFile());
    EXPECT_FALSE(appended);
    EXPECT_FALSE(taken.done);  // the copy stays for a record that is a file again
    // The answer counts for this run all the same.
    EXPECT_EQ(record.answers().size(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

// A disk that fills up (here a file size limit) while an answer is written: what was
// written of it is cut back, so that the record ends with its last whole line; once
// there is room again, the next answer is a whole line after it.
TEST(RecordFaults, AnAnswerCutShortIsCutBackToTheLastWholeLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.record"));
    {
        LearningRecord record(path);
        record.read();
        ASSERT_TRUE(record.append(answerOf(u"apple"_qs, 0)));
        ASSERT_TRUE(record.append(answerOf(u"bird"_qs, 1)));
    }
    const QByteArray before = readBytes(path);
    ASSERT_TRUE(before.endsWith('\n'));

    enum : int { cutBack = 0, written = 10, fragmentLeft = 11, notWrittenWithRoom = 12, wrongLines = 13 };
    const int outcome = childprocess::exitCodeOf([&]() -> int {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        ::getrlimit(RLIMIT_FSIZE, &room);
        // Room for 30 bytes more: the next line crosses the limit.
        const rlimit full{rlim_t(before.size() + 30), room.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        LearningRecord record(path);
        record.read();
        if (record.append(answerOf(u"a word long enough to cross the limit"_qs, 2)))
            return written;
        if (readBytes(path) != before)
            return fragmentLeft;
        // Several lines at once (a copy taken in) keep those that fitted whole.
        ::setrlimit(RLIMIT_FSIZE, &room);
        if (!record.append(answerOf(u"cat"_qs, 3)))
            return notWrittenWithRoom;
        const QByteArray after = readBytes(path);
        return after.startsWith(before) && after.endsWith('\n') && after.count('\n') == before.count('\n') + 1
                && after.contains("\tcat\t")
            ? cutBack
            : wrongLines;
    });
    EXPECT_EQ(outcome, cutBack) << "10: written past the limit, 11: a fragment was left, 12: not written with room, "
                                   "13: wrong lines, "
                                << childprocess::outcomeLegend;
}
#endif

} // namespace
