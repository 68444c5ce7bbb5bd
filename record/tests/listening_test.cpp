/*
 * Checks that a listening answer is stored, read back and counted as a direction of its own beside
 * the two translation directions. Answers go through recordLine or LearningRecord into a file in a
 * temporary folder, and a fresh record reads that file. The tests then compare the state kept for
 * each direction with the figures for the pair as a whole.
 */
#include "record/learningrecord.h"
#include "record/recordfigures.h"
#include "testsupport/filebytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QDateTime start = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

// The caller sets the right flag; it is not worked out from the typed text, so a wrong answer also
// passes its own misspelling. The overruled flag keeps its default, false.
RecordedAnswer answerOf(AnswerDirection direction, bool right, qint64 secondsAfterStart, const char* typed = "apple")
{
    return {start.addSecs(secondsAfterStart), direction, QStringLiteral("apple"), QStringLiteral("りんご"),
            QString::fromUtf8(typed), right};
}
}

TEST(ListeningRecord, LinesSayLEAndReadBack)
{
    const RecordedAnswer answer = answerOf(AnswerDirection::Listening, false, 0, "aple");
    const QByteArray line = recordLine(answer);
    EXPECT_EQ(line, QByteArray("2026-05-29T05:26:40+09:00\tLE\tapple\tりんご\taple\twrong"));
    EXPECT_EQ(parseRecordLine(line), answer);
}

TEST(ListeningRecord, ListeningIsAnItemOfItsOwnBesideTheTwoDirections)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.record"));
    {
        // The inner scope destroys this record before another opens the same path, so the states
        // checked below come from the file.
        LearningRecord record(path);
        record.read();
        // Right twice from English to Japanese (box 3), then wrong when heard.
        ASSERT_TRUE(record.append(answerOf(AnswerDirection::EnglishToJapanese, true, 0)));
        ASSERT_TRUE(record.append(answerOf(AnswerDirection::EnglishToJapanese, true, 86400 * 2)));
        ASSERT_TRUE(record.append(answerOf(AnswerDirection::Listening, false, 86400 * 3, "aple")));
        record.sync();
    }
    // Read again from the file, as the next run does.
    LearningRecord record(path);
    record.read();
    EXPECT_EQ(record.skippedLines(), 0);
    const LearningRecord::PairState* state = record.find(u"apple", u"りんご");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->direction[std::size_t(AnswerDirection::EnglishToJapanese)].box, 3);
    EXPECT_EQ(state->direction[std::size_t(AnswerDirection::Listening)].box, 1);
    EXPECT_FALSE(state->direction[std::size_t(AnswerDirection::JapaneseToEnglish)].wasAsked());

    const RecordFigures figures = recordFigures(record, 1, [](int) {
        return RecordPair{u"apple", u"りんご"};
    });
    // The figures join the directions of a pair: two translation answers and one heard make 3
    // asked, 2 of them right. The pair shows box 1 from listening, not box 3 from English to
    // Japanese.
    EXPECT_EQ(figures.pairs[0].asked, 3u);
    EXPECT_EQ(figures.pairs[0].right, 2u);
    EXPECT_EQ(figures.pairs[0].box, 1);
    // A listening answer straight after English-to-Japanese ones is a test of its own.
    ASSERT_EQ(figures.tests.size(), 3u);
    EXPECT_EQ(figures.counts.answers, 3);
}

// The second line differs in kind only by its code "XE", so it alone is skipped, and the listening
// line before it still makes the pair known.
TEST(ListeningRecord, APairHeardOnlyIsAskedAndReadersSkipDirectionsTheyDoNotKnow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.record"));
    writeBytes(path, QByteArray(recordHeader) + "\n" + recordLine(answerOf(AnswerDirection::Listening, true, 0)) + "\n"
                         + "2026-05-29T05:26:40+09:00\tXE\tapple\tりんご\tapple\tright\n");
    LearningRecord record(path);
    record.read();
    EXPECT_EQ(record.answers().size(), 1u);
    EXPECT_EQ(record.skippedLines(), 1);
    ASSERT_NE(record.find(u"apple", u"りんご"), nullptr);
}
