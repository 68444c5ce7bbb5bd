#pragma once

#include "record/learningrecord.h"
#include "study/itemanswer.h"

#include <vector>

// The record's answers as the memory model reads them. Each pair of the record is one
// item a direction: English to Japanese, Japanese to English, and heard English.
inline constexpr qint32 studyItemsPerPair = 3;
inline qint32 studyItemOf(qint32 pair, AnswerDirection direction)
{
    return pair * studyItemsPerPair + qint32(direction);
}
inline qint32 studyItemCount(const LearningRecord& record)
{
    return qint32(record.pairCount() * studyItemsPerPair);
}
// In the file's order; an overruled wrong answer is a right one.
std::vector<ItemAnswer> itemAnswersOf(const LearningRecord& record);
