/*
 * Splits the candidates in one pass into due and never asked items, then orders the due ones and
 * cuts the new ones to the day's room; round reads both lists as one sequence.
 */
#include "study/dailyreview.h"

#include <algorithm>

DailyReview dailyReview(std::span<const ReviewCandidate> candidates, qint64 today, const MemoryModel& model,
                        double retention, int newPerDay)
{
    struct Due
    {
        qint32 id;
        double recall;
    };
    std::vector<Due> due;
    std::vector<qint32> neverAsked;
    int newToday = 0;
    for (const ReviewCandidate& candidate : candidates) {
        if (!candidate.memory || !candidate.memory->wasAsked()) {
            neverAsked.push_back(candidate.id);
            continue;
        }
        // Counted before the due test, so an item first asked today takes a place even when it is
        // not due again.
        if (candidate.memory->firstDay == today)
            ++newToday;
        const MemoryOutlook outlook = memoryOutlook(*candidate.memory, today, model, retention);
        if (outlook.dueDay <= today)
            due.push_back({candidate.id, outlook.recall});
    }
    // Stable, so items of equal recall keep the candidates' order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.recall < b.recall; });
    DailyReview review;
    review.due.reserve(due.size());
    for (const Due& item : due)
        review.due.push_back(item.id);
    // With newPerDay 10 and 12 first asked today, max turns -2 into 0; cast to size_t, -2 would
    // become a huge room.
    const auto room = std::size_t(std::max(newPerDay - newToday, 0));
    review.fresh.assign(neverAsked.begin(), neverAsked.begin() + std::ptrdiff_t(std::min(room, neverAsked.size())));
    return review;
}

std::vector<qint32> DailyReview::round(int n, int roundSize) const
{
    std::vector<qint32> questions;
    const auto from = std::size_t(std::max(n, 0)) * std::size_t(std::max(roundSize, 0));
    // With 23 questions, round 2 of 10 gives indices 20 to 22.
    for (std::size_t i = from; i < from + std::size_t(std::max(roundSize, 0)) && i < std::size_t(size()); ++i)
        questions.push_back(i < due.size() ? due[i] : fresh[i - due.size()]);
    return questions;
}
