#pragma once

#include "study/itemanswer.h"
#include "study/memorymodel.h"

#include <span>
#include <vector>

// What the model knows of an item from its answers.
struct ItemMemory
{
    MemoryState state;
    qint64 firstDay = 0;  // the learning day of its first answer
    qint64 lastDay = 0;   // the learning day of its last answer
    qint32 answers = 0;  // 0: never asked (then nothing else holds)

    bool wasAsked() const { return answers > 0; }
};

// The memory of items 0 to itemCount - 1 from their answers, each item's answers
// folded in time order (answers may come in any order; those of the same time keep
// theirs): the first answer gives the first state, each later one the next state
// after the whole learning days since the one before.
std::vector<ItemMemory> memoryStates(std::span<const ItemAnswer> answers, qint32 itemCount,
                                     const MemoryModel& model);

// An item's memory seen on learning day today.
struct MemoryOutlook
{
    double recall = 0;  // the probability of recall today
    qint64 dueDay = 0;  // the learning day it is due
};
MemoryOutlook memoryOutlook(const ItemMemory& memory, qint64 today, const MemoryModel& model, double retention);

// The answers in time order (a stable sort; none when they already are).
std::vector<ItemAnswer> inTimeOrder(std::span<const ItemAnswer> answers);
bool isInTimeOrder(std::span<const ItemAnswer> answers);
