// The byte order of the sort at close.
#include "formats/linesort.h"

#include "formats/cp932.h"
#include "formats/sidebyside.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int compareKeys(QByteArrayView a, QByteArrayView b)
{
    const int common = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    if (common != 0)
        return common < 0 ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

// A line's place in the shared key buffer, with the key's first eight bytes as a
// big-endian number, so most comparisons never touch the buffer.
struct SortItem
{
    quint64 prefix;
    qsizetype offset;
    qsizetype length;
    qsizetype index;
};

quint64 prefixOf(const char* key, qsizetype length)
{
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < length ? quint8(key[i]) : 0);
    return prefix;
}

// Appends the line's Cp932::sortKey to keys, without a QByteArray per line.
void appendSortKey(QByteArray& keys, QStringView line, const quint16* codes)
{
    const qsizetype start = keys.size();
    keys.resize(start + line.size() * 5);  // at most 5 bytes per UTF-16 unit
    char* out = keys.data() + start;
    const char16_t* units = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        const quint16 code = codes[unit];
        if (code != Cp932::noCode) {
            if (code >= 0x100)
                *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            codePoint = QChar::surrogateToUcs4(unit, units[++i]);
        *out++ = char(0xFF);
        *out++ = char(codePoint >> 24);
        *out++ = char(codePoint >> 16 & 0xFF);
        *out++ = char(codePoint >> 8 & 0xFF);
        *out++ = char(codePoint & 0xFF);
    }
    keys.resize(out - keys.constData());
}

} // namespace

int compareLines(QStringView a, QStringView b)
{
    if (const int order = compareKeys(Cp932::sortKey(a), Cp932::sortKey(b)))
        return order;
    // Equal keys of different lines (〜 and ～ share a code): the text decides, as
    // in sortedLines, so that only equal lines compare equal.
    const int text = a.compare(b);
    return text < 0 ? -1 : (text > 0 ? 1 : 0);
}

namespace {

// The lines first to last - 1 of a word book with their keys, sorted.
struct SortedRun
{
    QByteArray keys;
    std::vector<SortItem> items;
};

// Orders items by key (the prefix, then the whole key in its run's buffer); equal keys
// come from equal lines, or from lines that differ only in a character mapped one way
// and the character of its code: the text and then the position decide, so that the
// result never depends on the sort.
struct ItemOrder
{
    const std::vector<QStringView>& lines;
    const char* firstKeys;   // the keys of the items below secondRun
    const char* secondKeys;  // the keys of the others
    qsizetype secondRun;

    bool operator()(const SortItem& a, const SortItem& b) const
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const char* aKeys = a.index < secondRun ? firstKeys : secondKeys;
        const char* bKeys = b.index < secondRun ? firstKeys : secondKeys;
        const int order = compareKeys(QByteArrayView(aKeys + a.offset, a.length),
                                      QByteArrayView(bKeys + b.offset, b.length));
        if (order != 0)
            return order < 0;
        const int text = lines[size_t(a.index)].compare(lines[size_t(b.index)]);
        return text != 0 ? text < 0 : a.index < b.index;
    }
};

// Each key is computed once, into one buffer; the sort then moves small items.
void sortRun(SortedRun& run, const std::vector<QStringView>& lines, qsizetype first, qsizetype last)
{
    qsizetype textSize = 0;
    for (qsizetype i = first; i < last; ++i)
        textSize += lines[size_t(i)].size();
    run.keys.reserve(textSize * 2);
    run.items.reserve(size_t(last - first));
    const quint16* codes = Cp932::sortCodeTable();
    for (qsizetype i = first; i < last; ++i) {
        const qsizetype offset = run.keys.size();
        appendSortKey(run.keys, lines[size_t(i)], codes);
        const qsizetype length = run.keys.size() - offset;
        run.items.push_back({prefixOf(run.keys.constData() + offset, length), offset, length, i});
    }
    const char* keys = run.keys.constData();
    std::sort(run.items.begin(), run.items.end(), ItemOrder{lines, keys, keys, last});
}

// The order of the lines by compareLines, as their indexes.
std::vector<SortItem> sortedItems(const std::vector<QStringView>& input)
{
    const qsizetype count = qsizetype(input.size());
    // A large word book is sorted in two halves at once, which are then merged.
    const bool twoThreads = worthTwoThreads(count);
    const qsizetype middle = twoThreads ? count / 2 : count;
    SortedRun firstRun;
    SortedRun secondRun;
    if (twoThreads) {
        runSideBySide([&] { sortRun(firstRun, input, 0, middle); },
                      [&] { sortRun(secondRun, input, middle, count); });
    } else {
        sortRun(firstRun, input, 0, count);
    }
    if (!twoThreads)
        return std::move(firstRun.items);
    std::vector<SortItem> merged(static_cast<size_t>(count));
    std::merge(firstRun.items.begin(), firstRun.items.end(), secondRun.items.begin(), secondRun.items.end(),
               merged.begin(), ItemOrder{input, firstRun.keys.constData(), secondRun.keys.constData(), middle});
    return merged;
}

} // namespace

QStringList sortedLines(QStringList lines)
{
    const std::vector<SortItem> items = sortedItems(std::vector<QStringView>(lines.cbegin(), lines.cend()));
    // The lines are moved, not copied: a copy would touch each string's shared
    // data, 100,000 scattered cache misses for a large word book.
    QStringList sorted(lines.size());
    QString* out = sorted.data();
    QString* source = lines.data();
    for (const SortItem& item : items)
        (out++)->swap(source[item.index]);
    return sorted;
}

std::vector<QStringView> sortedLineViews(const LineTexts& texts)
{
    const std::vector<QStringView> lines = texts.views();
    const std::vector<SortItem> items = sortedItems(lines);
    std::vector<QStringView> sorted;
    sorted.reserve(lines.size());
    for (const SortItem& item : items)
        sorted.push_back(lines[size_t(item.index)]);
    return sorted;
}
