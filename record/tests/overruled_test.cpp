/*
 * Checks how an overrule, the learner's decision that an answer judged wrong was right, is written
 * as a line and folded into a pair's state. The record keeps both lines in the file, but the
 * states and the answer list count one right answer for them. The same sequences are checked in
 * the record that appended them and in one that reads the file afterwards, since both ways must
 * give the same counts and boxes.
 */
#include "record/learningrecord.h"
#include "record/recordline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QDateTime start = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

enum Outcome { Right, Wrong, Overruled };

// Maps an outcome onto two flags: Right sets only right, Wrong sets neither, Overruled sets both.
// Wrong and Overruled carry the same typed text, so an overrule repeats the answer it replaces.
RecordedAnswer answerOf(Outcome outcome, qint64 secondsAfterStart,
                        AnswerDirection direction = AnswerDirection::EnglishToJapanese)
{
    return {start.addSecs(secondsAfterStart), direction, QStringLiteral("run"), QStringLiteral("走る"),
            outcome == Right ? QStringLiteral("走る") : QStringLiteral("はしる"), outcome != Wrong,
            outcome == Overruled};
}
}

TEST(RecordLine, AnOverruleIsWrittenAndReadAsItsOwnOutcome)
{
    const RecordedAnswer answer = answerOf(Overruled, 0);
    const QByteArray line = recordLine(answer);
    EXPECT_TRUE(line.endsWith("\tはしる\toverruled")) << line.toStdString();
    EXPECT_EQ(parseRecordLine(line), answer);
    const QByteArray wrong = recordLine(answerOf(Wrong, 0));
    EXPECT_TRUE(wrong.endsWith("\twrong"));
    EXPECT_FALSE(parseRecordLine(wrong)->overruled);
    // replace changes the array in place, so it works on a copy. An outcome one letter short must
    // make the whole line fail to parse.
    EXPECT_FALSE(parseRecordLine(QByteArray(line).replace("overruled", "overrule")));
}

// An overrule takes the place of the wrong answer before it: the pair counts one
// answer, right, in the box a right answer would have put it in.
TEST(LearningRecord, AnOverruledAnswerCountsAsRightInPlaceOfTheWrongOne)
{
    struct Case
    {
        const char* name;
        std::vector<Outcome> outcomes;
        quint32 asked;
        quint32 right;
        quint8 box;
    };
    // After two right answers the box is 3. A wrong one drops it to 1, yet the overrule must give
    // 4, not 2: it goes on from the state before the wrong answer. Asked stays at 3 for the same
    // reason. An overrule with no wrong answer just before it has nothing to replace and adds a
    // right answer.
    const Case cases[] = {
        {"first answer overruled", {Wrong, Overruled}, 1, 1, 2},
        {"after two right", {Right, Right, Wrong, Overruled}, 3, 3, 4},
        {"at the top box", {Right, Right, Right, Right, Wrong, Overruled}, 5, 5, 5},
        {"then wrong again", {Right, Wrong, Overruled, Wrong}, 3, 2, 1},
        {"alone: a right answer", {Overruled}, 1, 1, 2},
        {"after a right answer: another right one", {Right, Overruled}, 2, 2, 3},
        {"twice: the second is a right answer", {Wrong, Overruled, Overruled}, 2, 2, 3},
    };
    for (const Case& c : cases) {
        // The first pass checks the states kept up to date by append, the second those built by
        // read from the file.
        for (const bool readBack : {false, true}) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("mimi.record"));
            {
                LearningRecord record(path);
                record.read();
                qint64 second = 0;
                // Each answer comes a minute after the one before, so time order and append order
                // agree.
                for (const Outcome outcome : c.outcomes)
                    ASSERT_TRUE(record.append(answerOf(outcome, second += 60)));
                record.sync();
                if (!readBack) {
                    const LearningRecord::PairState* state = record.find(u"run", u"走る");
                    ASSERT_NE(state, nullptr) << c.name;
                    const LeitnerState& ej = state->direction[0];
                    EXPECT_EQ(ej.asked, c.asked) << c.name;
                    EXPECT_EQ(ej.right, c.right) << c.name;
                    EXPECT_EQ(ej.box, c.box) << c.name;
                    // The overrule replaces the list's last entry instead of adding one: wrong,
                    // then overruled, leaves a single answer.
                    EXPECT_EQ(record.answers().size(), c.asked) << c.name;
                    continue;
                }
            }
            if (!readBack)
                continue;
            LearningRecord record(path);
            record.read();
            EXPECT_EQ(record.skippedLines(), 0) << c.name;
            const LearningRecord::PairState* state = record.find(u"run", u"走る");
            ASSERT_NE(state, nullptr) << c.name;
            EXPECT_EQ(state->direction[0].asked, c.asked) << c.name << " read back";
            EXPECT_EQ(state->direction[0].right, c.right) << c.name << " read back";
            EXPECT_EQ(state->direction[0].box, c.box) << c.name << " read back";
            quint32 right = 0;
            for (const LearningRecord::Answer& answer : record.answers())
                right += answer.right ? 1 : 0;
            EXPECT_EQ(right, c.right) << c.name;
        }
    }
}

// The same pair is answered wrong in both directions, and the overrule follows the
// English-to-Japanese one. Index 0 of the states is that direction and must reach box 2, while
// index 1, Japanese to English, must stay in box 1 with nothing right.
TEST(LearningRecord, AnOverruleTouchesOnlyItsOwnDirection)
{
    QTemporaryDir folder;
    LearningRecord record(folder.filePath(QStringLiteral("mimi.record")));
    record.read();
    record.append(answerOf(Wrong, 60, AnswerDirection::JapaneseToEnglish));
    record.append(answerOf(Wrong, 120));
    record.append(answerOf(Overruled, 130));
    const LearningRecord::PairState* state = record.find(u"run", u"走る");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->direction[0].box, 2);
    EXPECT_EQ(state->direction[0].right, 1u);
    EXPECT_EQ(state->direction[1].box, 1);
    EXPECT_EQ(state->direction[1].right, 0u);
    ASSERT_EQ(record.answers().size(), 2u);
    EXPECT_FALSE(record.answers()[0].right);
    EXPECT_TRUE(record.answers()[1].right);
}
