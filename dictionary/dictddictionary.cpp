/*
 * Looks up words in a dictd dictionary. Loading turns the index into folded keys packed in one
 * buffer, plus a table of headwords sorted by key, and notes where the data file's chunks start. A
 * look-up folds the word the same way, finds the run of equal keys by binary search and reads each
 * entry from the data file, which is opened anew each time. Entry texts can then be cut into
 * single Japanese senses. A look-up relies on the layout and the sorted table that loading leaves
 * behind.
 */
#include "dictionary/dictddictionary.h"

#include "dictionary/glosskey.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace {
// The head of a dictzip holds the gzip header with the chunk table: at most 65,535
// chunks of two bytes, and the file's name and comment.
constexpr qint64 longestHead = 256 * 1024;

// The value 0 to 63 of one base64 digit, or -1 for a character outside the alphabet.
int digitOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Bytes 34 12 give 0x1234. The casts to quint8 keep a byte of 0x80 or more from being
// sign-extended into the high bits. The caller makes sure that at + 1 is within bytes.
quint16 littleEndian16(QByteArrayView bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// Kana, kanji and half-width katakana. Kanji beyond the 16-bit range arrive as surrogate pairs, so
// either half of a pair counts; Chinese text passes too, as it shares the kanji ranges.
bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
        || (u >= 0xFF66 && u <= 0xFF9F) || c.isSurrogate();
}

// A sense line "1. 林檎, 苹果, りんご" (also "走る 2.", where the next sense's number
// was run into the line): its words.
QStringList sensesOfLine(QStringView line)
{
    QStringList senses;
    if (std::none_of(line.begin(), line.end(), isJapanese))
        return senses;
    line = line.trimmed();
    // Digits are removed only when a full stop follows them, so "1. 林檎" becomes "林檎" while a sense
    // that merely begins with a number keeps it.
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isDigit())
        ++digits;
    if (digits > 0 && digits < line.size() && line[digits] == u'.')
        line = line.sliced(digits + 1).trimmed();
    // The separator is comma and space together; a comma with no space after it stays inside the
    // sense.
    for (QStringView sense : line.tokenize(u", ")) {
        sense = sense.trimmed();
        // A number run in from the next sense ("走る 2.").
        const qsizetype space = sense.lastIndexOf(u' ');
        // In "走る 2." the last space is at 2 and the tail without its full stop is "2", all digits,
        // so "走る" remains. A tail with any other character is left in place.
        if (space > 0 && sense.endsWith(u'.')) {
            const QStringView tail = sense.sliced(space + 1).chopped(1);
            if (!tail.isEmpty() && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit(); }))
                sense = sense.first(space).trimmed();
        }
        // Pieces without Japanese text, such as a Latin note between two senses, are dropped one
        // by one.
        if (!sense.isEmpty() && std::any_of(sense.begin(), sense.end(), isJapanese))
            senses.append(sense.toString());
    }
    return senses;
}
}

bool decodeDictdNumber(QByteArrayView text, quint64& value)
{
    // Eight digits of six bits make 48 bits, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 8)
        return false;
    value = 0;
    for (const char c : text) {
        const int digit = digitOf(c);
        if (digit < 0)
            return false;
        // "Bk" is 1 and 36, giving 1 * 64 + 36 = 100. When a later character is bad, value is left
        // holding the partial sum.
        value = value * 64 + quint64(digit);
    }
    return true;
}

// Walks the gzip header field by field, since the compressed data begins right after its last
// optional part. head may be just the beginning of the file; chunk positions are checked against
// fileSize instead.
bool readDictzipLayout(QByteArrayView head, qint64 fileSize, quint32& chunkSize, std::vector<qint64>& chunkStarts)
{
    // gzip: 1F 8B, method 8 (deflate), flags, time (4), extra flags, system.
    if (head.size() < 12 || quint8(head[0]) != 0x1F || quint8(head[1]) != 0x8B || head[2] != 8)
        return false;
    const quint8 flags = quint8(head[3]);
    constexpr quint8 hasCrc = 0x02, hasExtra = 0x04, hasName = 0x08, hasComment = 0x10;
    if (!(flags & hasExtra))
        return false;
    // The fixed gzip header takes 10 bytes and the extra field's length two more, so the field
    // itself starts at 12.
    const qsizetype extraSize = littleEndian16(head, 10);
    qsizetype at = 12;
    if (head.size() < at + extraSize)
        return false;
    const QByteArrayView extra = head.sliced(at, extraSize);
    at += extraSize;
    // The extra field's subfields: two ID bytes, a length, the data.
    bool found = false;
    quint16 chunkCount = 0;
    QByteArrayView sizes;
    for (qsizetype field = 0; field + 4 <= extra.size();) {
        const qsizetype length = littleEndian16(extra, field + 2);
        // A subfield that claims to run past the extra field makes the whole header invalid; this
        // also keeps the slice below in range.
        if (field + 4 + length > extra.size())
            return false;
        if (extra[field] == 'R' && extra[field + 1] == 'A') {
            const QByteArrayView data = extra.sliced(field + 4, length);
            // Version 1, chunk length, chunk count, then each chunk's size.
            if (data.size() < 6 || littleEndian16(data, 0) != 1)
                return false;
            chunkSize = littleEndian16(data, 2);
            chunkCount = littleEndian16(data, 4);
            // A chunk size of zero would later be a divisor in readChunks. The table needs two
            // bytes per chunk after its six-byte head.
            if (chunkSize == 0 || data.size() < 6 + 2 * qsizetype(chunkCount))
                return false;
            sizes = data.sliced(6, 2 * qsizetype(chunkCount));
            found = true;
        }
        field += 4 + length;
    }
    if (!found)
        return false;
    // Name and comment follow the extra field in this order, each ended by a zero byte and present
    // only if flagged. A missing zero, also when head was cut short before it, gives false.
    for (const quint8 zeroEnded : {hasName, hasComment}) {
        if (!(flags & zeroEnded))
            continue;
        const qsizetype end = head.indexOf('\0', at);
        if (end < 0)
            return false;
        at = end + 1;
    }
    // The optional header checksum is two bytes and is skipped unchecked.
    if (flags & hasCrc)
        at += 2;
    chunkStarts.clear();
    chunkStarts.reserve(size_t(chunkCount) + 1);
    // Running sum of the compressed sizes: data at 100 with sizes 40 and 30 gives starts 100, 140
    // and 170, the last being the end.
    qint64 start = at;
    chunkStarts.push_back(start);
    for (quint16 chunk = 0; chunk < chunkCount; ++chunk) {
        start += littleEndian16(sizes, 2 * qsizetype(chunk));
        if (start > fileSize)
            return false;
        chunkStarts.push_back(start);
    }
    return true;
}

// Each return of false comes before the first headword is stored, so after a failed load the
// look-ups find nothing.
bool DictdDictionary::load(const QString& indexPath, const QString& dataPath)
{
    m_headwords.clear();
    m_keys.clear();
    m_chunkStarts.clear();
    QFile data(dataPath);
    if (!data.open(QIODevice::ReadOnly))
        return false;
    m_dataPath = dataPath;
    m_dataSize = data.size();
    m_compressed = dataPath.endsWith(QLatin1String(".dz"));
    if (m_compressed) {
        const QByteArray head = data.read(longestHead);
        if (!readDictzipLayout(head, m_dataSize, m_chunkSize, m_chunkStarts))
            return false;
    }

    QFile indexFile(indexPath);
    if (!indexFile.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than allowed, so that an index over the limit shows by its size
    // without being read whole.
    const QByteArray index = indexFile.read(maxIndexSize + 1);
    if (index.size() > maxIndexSize)
        return false;
    for (qsizetype start = 0, end = 0; start < index.size(); start = end + 1) {
        // A last line without a newline ends at the end of the index.
        end = index.indexOf('\n', start);
        if (end < 0)
            end = index.size();
        const QByteArrayView line = QByteArrayView(index).sliced(start, end - start);
        const qsizetype firstTab = line.indexOf('\t');
        const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
        if (secondTab < 0)
            continue;
        QByteArrayView lengthText = line.sliced(secondTab + 1);
        if (lengthText.endsWith('\r'))
            lengthText.chop(1);
        Headword headword;
        // A bad number, or a length of zero or above the limit, costs only this line; the rest of
        // the index is still read.
        if (!decodeDictdNumber(line.sliced(firstTab + 1, secondTab - firstTab - 1), headword.offset)
            || !decodeDictdNumber(lengthText, headword.length) || headword.length == 0
            || headword.length > quint64(maxEntrySize))
            continue;
        // Must fold exactly as entries() does, or the stored key would never equal the one looked
        // up.
        const QByteArray key = glossKey(QString::fromUtf8(line.first(firstTab)), false);
        // keySize has 16 bits, so a longer key could not be recorded.
        if (key.isEmpty() || key.size() > std::numeric_limits<quint16>::max())
            continue;
        headword.key = quint32(m_keys.size());
        headword.keySize = quint16(key.size());
        m_keys += key;
        m_headwords.push_back(headword);
    }
    const QByteArrayView keys(m_keys);
    // Sorting moves only the headword records; their offsets into m_keys stay valid. Being stable,
    // it keeps equal keys in index order, and it must compare as the binary search in entries()
    // does.
    std::stable_sort(m_headwords.begin(), m_headwords.end(), [keys](const Headword& a, const Headword& b) {
        return keys.sliced(a.key, a.keySize) < keys.sliced(b.key, b.keySize);
    });
    m_headwords.shrink_to_fit();
    m_keys.squeeze();
    return true;
}

QStringList DictdDictionary::entries(QStringView word) const
{
    QStringList texts;
    const QByteArray key = glossKey(word, false);
    if (key.isEmpty())
        return texts;
    const QByteArrayView keys(m_keys);
    // Finds the first headword of the equal run, which the loop then follows to its end.
    auto it = std::lower_bound(m_headwords.begin(), m_headwords.end(), QByteArrayView(key),
                               [keys](const Headword& headword, QByteArrayView value) {
                                   return keys.sliced(headword.key, headword.keySize) < value;
                               });
    for (; it != m_headwords.end() && keys.sliced(it->key, it->keySize) == key; ++it) {
        const QByteArray bytes = readEntry(it->offset, it->length);
        if (!bytes.isEmpty())
            texts.append(QString::fromUtf8(bytes));
    }
    return texts;
}

QStringList DictdDictionary::japaneseSenses(QStringView word) const
{
    QStringList entryTexts = entries(word);
    // Entries headed by the word as typed go first.
    std::stable_partition(entryTexts.begin(), entryTexts.end(), [word](const QString& text) {
        // The character after the word must be a space, so "Apple" does not match an entry headed
        // "Apples". The size test comes first to keep the index in range.
        return text.startsWith(word) && (text.size() == word.size() || text[word.size()].isSpace());
    });
    QStringList senses;
    for (const QString& text : std::as_const(entryTexts)) {
        bool headLine = true;
        for (const QStringView line : QStringView(text).tokenize(u'\n')) {
            // The first line is the headword with its pronunciation and part of speech.
            if (std::exchange(headLine, false))
                continue;
            for (const QString& sense : sensesOfLine(line)) {
                if (!senses.contains(sense))
                    senses.append(sense);
            }
        }
    }
    return senses;
}

QByteArray DictdDictionary::readEntry(quint64 offset, quint64 length) const
{
    if (length == 0 || length > quint64(maxEntrySize))
        return {};
    if (m_compressed)
        return readChunks(offset, length);
    // Offset is checked first so that the subtraction cannot wrap; adding offset and length is
    // avoided for the same reason.
    if (offset >= quint64(m_dataSize) || length > quint64(m_dataSize) - offset)
        return {};
    QFile file(m_dataPath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(offset)))
        return {};
    const QByteArray bytes = file.read(qint64(length));
    // A short read gives an empty result rather than a truncated entry.
    return bytes.size() == qsizetype(length) ? bytes : QByteArray();
}

// Expects length above zero, which readEntry ensures; the last-byte calculation below depends on
// it.
QByteArray DictdDictionary::readChunks(quint64 offset, quint64 length) const
{
    const quint64 chunkCount = m_chunkStarts.size() - 1;
    // With chunks of 1000 bytes, offset 2500 and length 700 need chunks 2 to 3. Using the last
    // byte, not the end, keeps an entry of length 500 within chunk 2.
    const quint64 firstChunk = offset / m_chunkSize;
    const quint64 lastChunk = (offset + length - 1) / m_chunkSize;
    if (lastChunk >= chunkCount)
        return {};
    QFile file(m_dataPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text;
    text.reserve(qsizetype((lastChunk - firstChunk + 1) * m_chunkSize));
    QByteArray out(qsizetype(m_chunkSize), Qt::Uninitialized);
    // Each chunk ends with a full flush: it inflates on its own, as raw deflate. One
    // stream, reset for each chunk.
    z_stream stream{};
    // Negative window bits select raw deflate, with no zlib or gzip header expected. From here on
    // each exit has to call inflateEnd.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    const auto inflated = [&](QByteArray& in) {
        inflateReset(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        // Z_BUF_ERROR is let through because it can simply mean that the output is full or the
        // input used up; the produced size decides below.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return qsizetype(-1);
        return out.size() - qsizetype(stream.avail_out);
    };
    for (quint64 chunk = firstChunk; chunk <= lastChunk; ++chunk) {
        const qint64 start = m_chunkStarts[chunk];
        const qint64 size = m_chunkStarts[chunk + 1] - start;
        QByteArray in;
        if (file.seek(start))
            in = file.read(size);
        // Chunks before the last must be full, because the position of the entry is computed from
        // whole chunks.
        const qsizetype produced = in.size() == size ? inflated(in) : -1;
        // Every chunk but the last is full.
        if (produced < 0 || (chunk + 1 < chunkCount && produced != qsizetype(m_chunkSize))) {
            inflateEnd(&stream);
            return {};
        }
        text.append(out.constData(), produced);
    }
    inflateEnd(&stream);
    // Text begins at the first chunk's start: for offset 2500 and chunks of 1000, 500 bytes are
    // skipped. A short last chunk may end before the entry does, hence the check.
    const quint64 skip = offset - firstChunk * m_chunkSize;
    if (skip + length > quint64(text.size()))
        return {};
    return text.sliced(qsizetype(skip), qsizetype(length));
}

// Counts reserved capacity, not just the part in use.
qsizetype DictdDictionary::memoryUsed() const
{
    return qsizetype(m_headwords.capacity() * sizeof(Headword) + m_chunkStarts.capacity() * sizeof(qint64))
        + m_keys.capacity();
}
