// The record's answers as the memory model reads them: each pair two items, each
// answer with the offset its time was written with, an overrule a right answer.
#include "record/itemanswers.h"
#include "record/recordline.h"
#include "study/memorystates.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ItemAnswers, CarryTheirOwnOffsetAndTheOverrule)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.record"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# mimi record 1\n"
                   "2026-05-01T20:00:00+09:00\tEJ\tgo\t行く\t行く\tright\n"
                   "2026-05-01T22:00:00-07:00\tEJ\tgo\t行く\tいく\twrong\n"
                   "2026-05-01T22:00:04-07:00\tEJ\tgo\t行く\tいく\toverruled\n"
                   "2026-05-02T05:00:00Z\tJE\tgo\t行く\tgone\twrong\n"
                   "2026-05-02T06:30:00+05:30\tEJ\tcat\t猫\tねこ\tright\n");
    }
    LearningRecord record(path);
    record.read();
    const QDateTime appended = QDateTime::fromString(u"2026-05-03T07:00:00-03:00"_qs, Qt::ISODate);
    record.append({appended, AnswerDirection::JapaneseToEnglish, u"cat"_qs, u"猫"_qs, u"cat"_qs, true, false});

    const std::vector<ItemAnswer> answers = itemAnswersOf(record);
    ASSERT_EQ(answers.size(), 5u);
    const qint32 go = record.pairNumber(u"go", u"行く");
    const qint32 cat = record.pairNumber(u"cat", u"猫");
    ASSERT_GE(go, 0);
    ASSERT_GE(cat, 0);
    EXPECT_EQ(record.pairNumber(u"go", u"行った"), -1);
    struct Expected
    {
        qint32 item;
        qint16 offsetMinutes;
        bool right;
    };
    const Expected expected[] = {
        {studyItemOf(go, AnswerDirection::EnglishToJapanese), 540, true},
        {studyItemOf(go, AnswerDirection::EnglishToJapanese), -420, true},  // overruled
        {studyItemOf(go, AnswerDirection::JapaneseToEnglish), 0, false},
        {studyItemOf(cat, AnswerDirection::EnglishToJapanese), 330, true},
        {studyItemOf(cat, AnswerDirection::JapaneseToEnglish), -180, true},  // appended
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].item, expected[i].item);
        EXPECT_EQ(answers[i].utcOffsetMinutes, expected[i].offsetMinutes);
        EXPECT_EQ(answers[i].right, expected[i].right);
    }
    EXPECT_EQ(answers[4].time, appended.toSecsSinceEpoch());
    EXPECT_EQ(studyItemCount(record), 2 * studyItemsPerPair);

    // The overruled answer, given the evening of the same learning day where it was
    // given, takes the same-day rule after a first right answer: the stability stays
    // that of a first Good (2.3065), the difficulty that of two Good answers.
    const std::vector<ItemMemory> memories = memoryStates(answers, studyItemCount(record), MemoryModel());
    const ItemMemory& goForward = memories[std::size_t(studyItemOf(go, AnswerDirection::EnglishToJapanese))];
    EXPECT_EQ(goForward.answers, 2);
    EXPECT_NEAR(goForward.state.stability, 2.3065, 1e-4);
    EXPECT_NEAR(goForward.state.difficulty, 2.111214236, 1e-4);
}

}
