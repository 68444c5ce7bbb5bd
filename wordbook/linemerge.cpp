#include "wordbook/linemerge.h"

#include <QHash>

#include <algorithm>

namespace {

// How often a line occurs in each version.
struct Occurrences
{
    qsizetype base = 0;
    qsizetype ours = 0;
    qsizetype theirs = 0;
};

using Counts = QHash<QStringView, Occurrences>;

} // namespace

LineMerge mergeLines(const std::vector<QStringView>& base, const std::vector<QStringView>& ours,
                     const std::vector<QStringView>& theirs)
{
    Counts counts;
    counts.reserve(qsizetype(std::max({base.size(), ours.size(), theirs.size()})));
    for (QStringView line : base)
        ++counts[line].base;
    for (QStringView line : ours)
        ++counts[line].ours;
    for (QStringView line : theirs)
        ++counts[line].theirs;

    // What each line is to be held as: base's count moved by both sides' changes, where
    // changes the two sides share (both added a line, both removed one) count once.
    // Counts.ours is then turned into how many of ours go, counts.theirs into how many
    // of theirs come.
    for (Occurrences& line : counts) {
        const qsizetype oursChange = line.ours - line.base;
        const qsizetype theirsChange = line.theirs - line.base;
        qsizetype merged;
        if (oursChange >= 0 && theirsChange >= 0)
            merged = line.base + std::max(oursChange, theirsChange);  // the same addition once
        else if (oursChange <= 0 && theirsChange <= 0)
            merged = line.base + std::min(oursChange, theirsChange);  // the same removal once
        else
            merged = line.ours + line.theirs - line.base;  // one side added, the other removed
        const qsizetype removed = std::max<qsizetype>(0, line.ours - merged);
        const qsizetype added = std::max<qsizetype>(0, merged - line.ours);
        line.ours = removed;
        line.theirs = added;
    }

    LineMerge merge;
    for (qsizetype i = qsizetype(ours.size()) - 1; i >= 0; --i) {
        qsizetype& removed = counts[ours[size_t(i)]].ours;
        if (removed > 0) {
            --removed;
            merge.removedLines.push_back(i);
        }
    }
    std::reverse(merge.removedLines.begin(), merge.removedLines.end());
    for (QStringView line : theirs) {
        qsizetype& added = counts[line].theirs;
        if (added > 0) {
            --added;
            merge.addedLines.append(line.toString());
        }
    }
    return merge;
}

QStringList linesMissingFrom(const std::vector<QStringView>& ours, const std::vector<QStringView>& theirs)
{
    // A union: a line is held as often as the side that holds it more often holds it.
    Counts counts;
    counts.reserve(qsizetype(std::max(ours.size(), theirs.size())));
    for (QStringView line : ours)
        ++counts[line].ours;
    QStringList missing;
    for (QStringView line : theirs) {
        Occurrences& occurrences = counts[line];
        if (++occurrences.theirs > occurrences.ours)
            missing.append(line.toString());
    }
    return missing;
}

QStringList mergedLines(const std::vector<QStringView>& ours, const LineMerge& merge)
{
    QStringList lines;
    lines.reserve(qsizetype(ours.size()) - qsizetype(merge.removedLines.size()) + merge.addedLines.size());
    auto removed = merge.removedLines.cbegin();
    for (qsizetype i = 0; i < qsizetype(ours.size()); ++i) {
        if (removed != merge.removedLines.cend() && *removed == i) {
            ++removed;
            continue;
        }
        lines.append(ours[size_t(i)].toString());
    }
    lines.append(merge.addedLines);
    return lines;
}

std::vector<QStringView> viewsOf(const QStringList& lines)
{
    return std::vector<QStringView>(lines.cbegin(), lines.cend());
}
