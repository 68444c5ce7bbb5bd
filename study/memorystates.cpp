/*
 * Replays a log of answers through the memory model to get each item's current state, then reads
 * recall and due day from that state. All items are folded in one pass over the log, which must be
 * in time order, so a log out of order is first copied and sorted. Only right or wrong is known of
 * an answer, so the model sees just Good and Again here.
 */
#include "study/memorystates.h"

#include "study/learningday.h"

#include <algorithm>

bool isInTimeOrder(std::span<const ItemAnswer> answers)
{
    return std::is_sorted(answers.begin(), answers.end(),
                          [](const ItemAnswer& a, const ItemAnswer& b) { return a.time < b.time; });
}

std::vector<ItemAnswer> inTimeOrder(std::span<const ItemAnswer> answers)
{
    std::vector<ItemAnswer> ordered(answers.begin(), answers.end());
    if (!isInTimeOrder(answers)) {
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const ItemAnswer& a, const ItemAnswer& b) { return a.time < b.time; });
    }
    return ordered;
}

namespace {
void fold(std::vector<ItemMemory>& memories, std::span<const ItemAnswer> answers, const MemoryModel& model)
{
    for (const ItemAnswer& answer : answers) {
        // Answers for items outside 0 to itemCount - 1 are passed over, which also keeps the index
        // below valid.
        if (answer.item < 0 || std::size_t(answer.item) >= memories.size())
            continue;
        ItemMemory& memory = memories[std::size_t(answer.item)];
        const qint64 day = learningDayOf(answer.time, answer.utcOffsetMinutes * 60);
        const Grade grade = answer.right ? Grade::Good : Grade::Again;
        if (memory.answers == 0) {
            memory.state = model.firstState(grade);
            memory.firstDay = day;
        } else {
            // A later answer can fall on an earlier learning day when its UTC offset is smaller,
            // as after a flight west; the difference of -1 then counts as 0, the same day. The
            // upper bound keeps the value within int.
            memory.state = model.nextState(memory.state, int(std::clamp<qint64>(day - memory.lastDay, 0, 1 << 30)), grade);
        }
        memory.lastDay = day;
        ++memory.answers;
    }
}
}

std::vector<ItemMemory> memoryStates(std::span<const ItemAnswer> answers, qint32 itemCount, const MemoryModel& model)
{
    std::vector<ItemMemory> memories(std::size_t(std::max(itemCount, 0)));
    if (isInTimeOrder(answers)) {
        fold(memories, answers, model);
    } else {
        const std::vector<ItemAnswer> ordered = inTimeOrder(answers);
        fold(memories, ordered, model);
    }
    return memories;
}

MemoryOutlook memoryOutlook(const ItemMemory& memory, qint64 today, const MemoryModel& model, double retention)
{
    if (!memory.wasAsked())
        return {};
    const double elapsed = double(std::max<qint64>(today - memory.lastDay, 0));
    // The due day counts from the last answer, not from today, so an overdue item gets a day in
    // the past.
    return {model.recall(elapsed, memory.state.stability),
            memory.lastDay + model.dueAfterDays(memory.state.stability, retention)};
}
