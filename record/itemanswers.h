#pragma once

#include "record/learningrecord.h"
#include "study/itemanswer.h"

#include <vector>

// The record's answers as the memory model reads them. Each pair of the record is two
// items, one a direction.
inline qint32 studyItemOf(qint32 pair, AnswerDirection direction)
{
    return pair * 2 + qint32(direction);
}
inline qint32 studyItemCount(const LearningRecord& record)
{
    return qint32(record.pairCount() * 2);
}
// In the file's order; an overruled wrong answer is a right one.
std::vector<ItemAnswer> itemAnswersOf(const LearningRecord& record);
