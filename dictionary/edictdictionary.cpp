#include "dictionary/edictdictionary.h"

#include "dictionary/eucjp.h"
#include "dictionary/glosskey.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {
// Glosses longer than this (in UTF-8 bytes, once keyed) are sentences or
// explanations, never what a learner types as the English half.
constexpr qsizetype longestKey = 48;
// Headwords and readings longer than this are no dictionary words: such a line is
// damaged and skipped.
constexpr qsizetype longestJapanese = 64;
// The file is decoded in blocks of about this many bytes, each ending at a line end,
// so that the whole decoded text is never held at once.
constexpr qsizetype blockSize = 1024 * 1024;

quint64 hashOf(QByteArrayView key)
{
    // FNV-1a: the index is sorted by it, so it must be the same on every run.
    quint64 hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= quint8(c);
        hash *= 1099511628211ull;
    }
    return hash;
}
}

bool EdictDictionary::load(const QString& path, const std::atomic<bool>* cancelled)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return false;
    const qint64 size = file.size();
    // Mapped, not copied: only the decoded index stays.
    if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        loadBytes(QByteArrayView(reinterpret_cast<const char*>(mapped), qsizetype(size)), cancelled);
        file.unmap(mapped);
    } else {
        // A special file reports no size; read at most the limit and one byte more.
        const QByteArray bytes = file.read(maxFileSize + 1);
        if (bytes.size() > maxFileSize)
            return false;
        loadBytes(bytes, cancelled);
    }
    return !(cancelled && cancelled->load());
}

void EdictDictionary::loadBytes(QByteArrayView bytes, const std::atomic<bool>* cancelled)
{
    m_entries.clear();
    m_glosses.clear();
    m_japanese.clear();
    m_keys.clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        if (cancelled && cancelled->load())
            return;
        qsizetype end = std::min(bytes.size(), start + blockSize);
        if (end < bytes.size()) {
            const qsizetype lineEnd = bytes.indexOf('\n', end);
            end = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        }
        const QString text = decodeEucJp(bytes.sliced(start, end - start));
        qsizetype lineStart = 0;
        while (lineStart < text.size()) {
            qsizetype lineEnd = text.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = text.size();
            addLine(QStringView(text).sliced(lineStart, lineEnd - lineStart));
            lineStart = lineEnd + 1;
        }
        start = end;
    }
    std::sort(m_glosses.begin(), m_glosses.end(),
              [](const Gloss& a, const Gloss& b) { return a.hash < b.hash || (a.hash == b.hash && a.entry < b.entry); });
    m_glosses.shrink_to_fit();
    m_entries.shrink_to_fit();
    m_japanese.squeeze();
    m_keys.squeeze();
}

void EdictDictionary::addLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    // 見出し [よみ] /gloss/gloss/.../
    const qsizetype space = line.indexOf(u' ');
    const qsizetype firstSlash = line.indexOf(u'/');
    if (space <= 0 || firstSlash < space || !line.endsWith(u'/') || firstSlash == line.size() - 1)
        return;
    const QStringView headword = line.first(space);
    QStringView reading = line.sliced(space + 1, firstSlash - space - 1).trimmed();
    if (!reading.isEmpty()) {
        if (!reading.startsWith(u'[') || !reading.endsWith(u']'))
            return;
        reading = reading.sliced(1, reading.size() - 2).trimmed();
    }
    // The file's own heading line ("　？？？ /EDICT, .../") is no entry.
    if (headword.startsWith(u'\u3000') || headword.size() > longestJapanese || reading.size() > longestJapanese)
        return;
    if (m_japanese.size() > std::numeric_limits<qint32>::max() / 2 || m_keys.size() > std::numeric_limits<qint32>::max() / 2)
        return;

    Entry entry;
    entry.headword = quint32(m_japanese.size());
    entry.headwordSize = quint16(headword.size());
    entry.readingSize = quint16(reading.size());
    const quint32 index = quint32(m_entries.size());
    bool first = true;
    const QStringView glosses = line.sliced(firstSlash + 1, line.size() - firstSlash - 2);
    for (const QStringView gloss : glosses.tokenize(u'/')) {
        if (gloss == u"(P)") {
            entry.common = true;
            continue;
        }
        if (gloss.startsWith(u"EntL"))
            continue;
        const QByteArray key = glossKey(gloss);
        if (key.isEmpty())
            continue;
        const bool isFirst = first;
        first = false;
        if (key.size() > longestKey)
            continue;
        m_glosses.push_back({hashOf(key), quint32(m_keys.size()), index, quint16(key.size()), isFirst});
        m_keys += key;
    }
    if (first)
        return;  // no gloss at all
    m_japanese += headword;
    m_japanese += reading;
    m_entries.push_back(entry);
}

std::vector<EdictDictionary::Match> EdictDictionary::lookUp(QStringView word) const
{
    std::vector<Match> matches;
    const QByteArray key = glossKey(word);
    if (key.isEmpty())
        return matches;
    const quint64 hash = hashOf(key);
    quint32 lastEntry = 0;
    auto it = std::lower_bound(m_glosses.begin(), m_glosses.end(), hash,
                               [](const Gloss& gloss, quint64 value) { return gloss.hash < value; });
    for (; it != m_glosses.end() && it->hash == hash; ++it) {
        if (QByteArrayView(m_keys).sliced(it->key, it->keySize) != key)
            continue;
        // An entry that gives the word twice ("(1) run/(2) run") counts once, as its
        // first gloss when that is one of them: an entry's glosses sort together.
        if (!matches.empty() && lastEntry == it->entry) {
            matches.back().firstGloss = matches.back().firstGloss || it->first;
            continue;
        }
        lastEntry = it->entry;
        const Entry& entry = m_entries[it->entry];
        const QString headword = m_japanese.sliced(entry.headword, entry.headwordSize);
        const QString reading = m_japanese.sliced(qsizetype(entry.headword) + entry.headwordSize, entry.readingSize);
        matches.push_back({headword, reading, it->first, entry.common});
    }
    return matches;
}

qsizetype EdictDictionary::memoryUsed() const
{
    return qsizetype(m_entries.capacity() * sizeof(Entry) + m_glosses.capacity() * sizeof(Gloss))
        + m_japanese.capacity() * 2 + m_keys.capacity();
}
