/*
 * Converts the record's answers in their stored order; pair 2 with direction value 1 becomes item
 * 7.
 */
#include "record/itemanswers.h"

std::vector<ItemAnswer> itemAnswersOf(const LearningRecord& record)
{
    std::vector<ItemAnswer> answers;
    answers.reserve(record.answers().size());
    for (const LearningRecord::Answer& answer : record.answers())
        answers.push_back({answer.time, studyItemOf(answer.pair, answer.direction), answer.utcOffsetMinutes, answer.right});
    return answers;
}
