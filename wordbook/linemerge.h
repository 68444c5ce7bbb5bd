#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// What merging another writer's version of the word book into the editor's takes:
// the lines the editor drops and the lines it gains. Lines are compared as a
// multiset (order does not count, the save sorts them): each side's additions and
// removals of a line since base are applied, and a change both sides made (both added
// the line, both removed one of its copies) counts once. A line ours added is never
// dropped; a line edited on both sides is two different lines, and both stay.
struct LineMerge
{
    // Positions in ours of the lines to drop, ascending (the last of equal lines go).
    std::vector<qsizetype> removedLines;
    // The lines to add, in theirs' order.
    QStringList addedLines;

    bool isEmpty() const { return removedLines.empty() && addedLines.isEmpty(); }
};

// Merges three ways: base is what was last read from or written to the file, ours the
// editor's lines, theirs the file's lines now. checkCancelled, when given, is called
// every few thousand lines and ends the merge by what it throws (a merge in the
// background that was cancelled).
LineMerge mergeLines(const std::vector<QStringView>& base, const std::vector<QStringView>& ours,
                     const std::vector<QStringView>& theirs, const std::function<void()>& checkCancelled = {});

// Merges without a base (a sync tool's conflict copy): theirs' lines that ours lacks
// are added (a line theirs holds more often than ours is added as many times more);
// nothing is removed.
QStringList linesMissingFrom(const std::vector<QStringView>& ours, const std::vector<QStringView>& theirs);

// Ours with the merge applied: the removed lines gone, the added ones at the end.
QStringList mergedLines(const std::vector<QStringView>& ours, const LineMerge& merge);

// Views of the lines of a list.
std::vector<QStringView> viewsOf(const QStringList& lines);
