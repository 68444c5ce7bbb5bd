// The byte order of the sort at close.
#include "wordbookfile.h"

#include "cp932.h"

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

QStringList sortedLines(QStringList lines)
{
    // Each key is computed once, into one buffer; the sort then moves small items.
    const QStringList& input = lines;  // read without detaching
    qsizetype textSize = 0;
    for (const QString& line : input)
        textSize += line.size();
    QByteArray keys;
    keys.reserve(textSize * 2);
    std::vector<SortItem> items;
    items.reserve(size_t(lines.size()));
    const quint16* codes = Cp932::sortCodeTable();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype offset = keys.size();
        appendSortKey(keys, input[i], codes);
        const qsizetype length = keys.size() - offset;
        items.push_back({prefixOf(keys.constData() + offset, length), offset, length, i});
    }

    const char* buffer = keys.constData();
    std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = compareKeys(QByteArrayView(buffer + a.offset, a.length),
                                      QByteArrayView(buffer + b.offset, b.length));
        if (order != 0)
            return order < 0;
        // Equal keys come from equal lines, or from lines that differ only in a
        // character mapped one way and the character of its code; the text and
        // then the position decide, so that the result never depends on the sort.
        const int text = QStringView(input[a.index]).compare(input[b.index]);
        return text != 0 ? text < 0 : a.index < b.index;
    });

    // The lines are moved, not copied: a copy would touch each string's shared
    // data, 100,000 scattered cache misses for a large word book.
    QStringList sorted(lines.size());
    QString* out = sorted.data();
    QString* source = lines.data();
    for (const SortItem& item : items)
        (out++)->swap(source[item.index]);
    return sorted;
}
