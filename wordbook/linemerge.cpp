#include "wordbook/linemerge.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

namespace {

// FNV-1a over a line's UTF-16 units: cheap for the short lines of a word book.
std::uint64_t hashOf(QStringView line)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (QChar c : line) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return hash == 0 ? 1 : hash;  // 0 marks a free slot
}

// How often each line occurs in base and in theirs: an open-addressing table of the
// distinct lines, each a view into the lists given (no line copied), found by its hash.
class LineCounts
{
public:
    explicit LineCounts(size_t lines)
    {
        size_t capacity = 16;
        while (capacity < lines + lines / 2)
            capacity *= 2;
        m_slots.resize(capacity);
        m_mask = capacity - 1;
    }

    struct Slot
    {
        QStringView line;
        std::uint64_t hash = 0;  // 0: free
        qint32 base = 0;
        qint32 theirs = 0;
        bool used() const { return hash != 0; }
    };

    // The line's slot, made when it is not there yet.
    Slot& operator[](QStringView line)
    {
        const std::uint64_t hash = hashOf(line);
        for (size_t i = size_t(hash) & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (!slot.used()) {
                slot.line = line;
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && slot.line == line)
                return slot;
        }
    }

    const std::vector<Slot>& entries() const { return m_slots; }

private:
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

// A line whose count theirs changed since base, and what becomes of ours' copies.
struct Change
{
    qsizetype base = 0;
    qsizetype theirs = 0;
    qsizetype ours = 0;
};

// Calls a check every so many lines (a few milliseconds of work), so that a merge run
// in the background ends soon after it is cancelled.
class CancelPoll
{
public:
    explicit CancelPoll(const std::function<void()>& check) : m_check(check) {}
    void step()
    {
        if (m_check && (++m_steps & 0x3FFF) == 0)
            m_check();
    }

private:
    const std::function<void()>& m_check;
    quint32 m_steps = 0;
};

} // namespace

LineMerge mergeLines(const std::vector<QStringView>& base, const std::vector<QStringView>& ours,
                     const std::vector<QStringView>& theirs, const std::function<void()>& checkCancelled)
{
    CancelPoll poll(checkCancelled);
    // Only a line whose count theirs changed can change in the merge: where theirs kept
    // base's count, ours' count stands. Those lines are found by counting base and
    // theirs; ours is then only looked up among them (usually few).
    LineCounts counts(std::max(base.size(), theirs.size()));
    for (QStringView line : base) {
        ++counts[line].base;
        poll.step();
    }
    for (QStringView line : theirs) {
        ++counts[line].theirs;
        poll.step();
    }
    QHash<QStringView, Change> changes;
    for (const LineCounts::Slot& slot : counts.entries()) {
        poll.step();
        if (slot.used() && slot.base != slot.theirs)
            changes.insert(slot.line, {slot.base, slot.theirs, 0});
    }
    LineMerge merge;
    if (changes.isEmpty())
        return merge;
    for (QStringView line : ours) {
        poll.step();
        if (const auto found = changes.find(line); found != changes.end())
            ++found->ours;
    }

    // What each changed line is to be held as: base's count moved by both sides'
    // changes, where changes the two sides share (both added a line, both removed one)
    // count once. Change.ours becomes how many of ours' copies go, Change.theirs how
    // many of theirs' come.
    for (Change& line : changes) {
        const qsizetype oursChange = line.ours - line.base;
        const qsizetype theirsChange = line.theirs - line.base;
        qsizetype merged;
        if (oursChange >= 0 && theirsChange >= 0)
            merged = line.base + std::max(oursChange, theirsChange);  // the same addition once
        else if (oursChange <= 0 && theirsChange <= 0)
            merged = line.base + std::min(oursChange, theirsChange);  // the same removal once
        else
            merged = line.ours + line.theirs - line.base;  // one side added, the other removed
        merged = std::max<qsizetype>(0, merged);
        const qsizetype removed = std::max<qsizetype>(0, line.ours - merged);
        const qsizetype added = std::max<qsizetype>(0, merged - line.ours);
        line.ours = removed;
        line.theirs = added;
    }

    for (qsizetype i = qsizetype(ours.size()) - 1; i >= 0; --i) {
        poll.step();
        const auto found = changes.find(ours[size_t(i)]);
        if (found != changes.end() && found->ours > 0) {
            --found->ours;
            merge.removedLines.push_back(i);
        }
    }
    std::reverse(merge.removedLines.begin(), merge.removedLines.end());
    for (QStringView line : theirs) {
        const auto found = changes.find(line);
        if (found != changes.end() && found->theirs > 0) {
            --found->theirs;
            merge.addedLines.append(line.toString());
        }
    }
    return merge;
}

QStringList linesMissingFrom(const std::vector<QStringView>& ours, const std::vector<QStringView>& theirs)
{
    // A union: a line is held as often as the side that holds it more often holds it.
    LineCounts counts(std::max(ours.size(), theirs.size()));
    for (QStringView line : ours)
        ++counts[line].base;
    QStringList missing;
    for (QStringView line : theirs) {
        LineCounts::Slot& slot = counts[line];
        if (++slot.theirs > slot.base)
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
