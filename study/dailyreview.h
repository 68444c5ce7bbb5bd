#pragma once

#include "study/memorystates.h"

#include <span>
#include <vector>

// The daily review: the items due today and, beside them, a few never asked.

// An item the review may ask: the caller's number for it, and what the model knows
// of it (null: never asked).
struct ReviewCandidate
{
    qint32 id = 0;
    const ItemMemory* memory = nullptr;
};

struct DailyReview
{
    // Items due on learning day today or before, the lowest recall first.
    std::vector<qint32> due;
    // Items never asked that join today, in the candidates' order: as many as the day
    // still has room for (newPerDay less the items first asked today).
    std::vector<qint32> fresh;

    qsizetype size() const { return qsizetype(due.size() + fresh.size()); }
    // The questions in the order they are asked: the due items, then the new ones;
    // round n (from 0) of up to roundSize of them.
    std::vector<qint32> round(int n, int roundSize = 10) const;
};

DailyReview dailyReview(std::span<const ReviewCandidate> candidates, qint64 today, const MemoryModel& model,
                        double retention, int newPerDay);
