#include "record/learningrecord.h"

#include "formats/regularfile.h"

#include <cerrno>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>

namespace {
constexpr qint64 readBlock = 4 * 1024 * 1024;

// A line as the record compares it: without a final CR.
std::string_view lineKey(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return {line.data(), std::size_t(line.size())};
}

// Whether the file's last byte ends a line (an empty file counts as ended).
bool endsWithLineEnd(const QString& path, qint64 size)
{
    if (size == 0)
        return true;
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly) || !file.seek(size - 1))
        return true;
    char last = 0;
    return file.getChar(&last) && last == '\n';
}

// Reads the whole of a file that is a regular one: nothing (and *special set) for a
// pipe, socket or device, which is never read; nothing for a file that cannot be read,
// and an empty text for a missing one when missingIsEmpty.
std::optional<QByteArray> regularFileBytes(const QString& path, bool missingIsEmpty, bool* special = nullptr)
{
    QFile file(path);
    FileReason why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why)) {
        if (special)
            *special = why.notRegularFile;
        if (missingIsEmpty && why.errorNumber == ENOENT)
            return QByteArray();
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}
}

void makeRecordKey(std::string& key, QStringView english, QStringView japanese)
{
    key.clear();
    appendEscapedField(key, english);
    key += '\t';
    appendEscapedField(key, japanese);
}

std::string recordKey(QStringView english, QStringView japanese)
{
    std::string key;
    makeRecordKey(key, english, japanese);
    return key;
}

PairKeys::PairKeys() : m_starts{0}, m_slots(1024) {}

std::size_t PairKeys::slotOf(std::string_view key, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const auto fragment = quint32(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& at = m_slots[slot];
        if (at.pair < 0 || (at.hash == fragment && this->key(at.pair) == key))
            return slot;
    }
}

std::string_view PairKeys::key(qint32 pair) const
{
    const std::size_t start = m_starts[std::size_t(pair)];
    return std::string_view(m_bytes).substr(start, m_starts[std::size_t(pair) + 1] - start);
}

qint32 PairKeys::find(std::string_view key) const
{
    return m_slots[slotOf(key, hashOf(key))].pair;
}

qint32 PairKeys::findOrAdd(std::string_view key)
{
    const std::size_t hash = hashOf(key);
    std::size_t slot = slotOf(key, hash);
    if (m_slots[slot].pair >= 0)
        return m_slots[slot].pair;
    if ((m_hashes.size() + 1) * 2 > m_slots.size()) {
        grow();
        slot = slotOf(key, hash);
    }
    const auto pair = qint32(m_hashes.size());
    m_bytes.append(key);
    m_starts.push_back(m_bytes.size());
    m_hashes.push_back(hash);
    m_slots[slot] = {quint32(hash), pair};
    return pair;
}

void PairKeys::grow()
{
    m_slots.assign(m_slots.size() * 2, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t pair = 0; pair < m_hashes.size(); ++pair) {
        std::size_t slot = m_hashes[pair] & mask;
        while (m_slots[slot].pair >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = {quint32(m_hashes[pair]), qint32(pair)};
    }
}

qsizetype PairKeys::memoryUse() const
{
    return qsizetype(m_bytes.capacity() + (m_starts.capacity() + m_hashes.capacity()) * sizeof(std::size_t)
                     + m_slots.capacity() * sizeof(Slot));
}

LearningRecord::LearningRecord(QString path) : m_path(std::move(path)) {}

LearningRecord::~LearningRecord()
{
    if (m_appendFile.isOpen())
        syncToDisk(m_appendFile);
}

void LearningRecord::read()
{
    if (m_read)
        return;
    m_read = true;
    QFile file(m_path);
    FileReason why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why)) {
        m_notRegularFile = why.notRegularFile;
        return;
    }
    // About 70 bytes a line: room for the answers at once.
    m_answers.reserve(std::size_t(file.size() / 64));
    QByteArray carry;
    QByteArray block(readBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), readBlock);
        if (got <= 0)
            break;
        QByteArrayView data(block.constData(), got);
        qsizetype start = 0;
        if (!carry.isEmpty()) {
            const qsizetype end = data.indexOf('\n');
            if (end < 0) {
                carry += data;
                continue;
            }
            carry += data.first(end);
            readLine(carry);
            carry.clear();
            start = end + 1;
        }
        for (;;) {
            const qsizetype end = data.indexOf('\n', start);
            if (end < 0)
                break;
            readLine(data.sliced(start, end - start));
            start = end + 1;
        }
        carry = data.sliced(start).toByteArray();
    }
    // A last line without its line end (cut off by a crash) is read like the others.
    if (!carry.isEmpty())
        readLine(carry);
    if (m_outOfOrder)
        refoldInTimeOrder();
}

void LearningRecord::readLine(QByteArrayView line)
{
    if (line.startsWith('#') || line.isEmpty() || line == "\r")
        return;
    const std::optional<RecordLineFields> fields = splitRecordLine(line);
    if (!fields) {
        ++m_skippedLines;
        return;
    }
    // The two halves stand next to each other in the line, TAB between them: the key
    // as it is, read in place.
    const char* keyStart = fields->english.data();
    const auto keySize = std::size_t(fields->japanese.data() + fields->japanese.size() - keyStart);
    take(std::string_view(keyStart, keySize), fields->time, fields->utcOffset, fields->direction, fields->right,
         fields->overruled);
}

void LearningRecord::take(std::string_view key, qint64 time, int utcOffset, AnswerDirection direction, bool right,
                          bool overruled)
{
    const qint32 pair = m_pairKeys.findOrAdd(key);
    if (std::size_t(pair) == m_states.size())
        m_states.emplace_back();
    LeitnerState& state = m_states[std::size_t(pair)].direction[std::size_t(direction)];
    // An overrule takes the place of the wrong answer it follows: that answer becomes
    // right, and the pair goes where a right answer would have put it. One with no
    // wrong answer before it counts as a right answer of its own.
    if (overruled && overruleLastAnswer(state, time)) {
        for (auto answer = m_answers.rbegin(); answer != m_answers.rend(); ++answer) {
            if (answer->pair == pair && answer->direction == direction) {
                answer->right = true;
                break;
            }
        }
        return;
    }
    if (time < state.lastAsked)
        m_outOfOrder = true;
    foldAnswer(state, right, time);
    m_answers.push_back({time, pair, direction, right, qint16(utcOffset / 60)});
}

void LearningRecord::refoldInTimeOrder()
{
    std::vector<qint32> order(m_answers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](qint32 a, qint32 b) { return m_answers[std::size_t(a)].time < m_answers[std::size_t(b)].time; });
    std::fill(m_states.begin(), m_states.end(), PairState{});
    for (const qint32 index : order) {
        const Answer& answer = m_answers[std::size_t(index)];
        foldAnswer(m_states[std::size_t(answer.pair)].direction[std::size_t(answer.direction)], answer.right,
                   answer.time);
    }
    m_outOfOrder = false;
}

bool LearningRecord::append(const RecordedAnswer& answer)
{
    const bool written = writeLine(recordLine(answer) + '\n');
    if (m_read) {
        take(recordKey(answer.english, answer.japanese), answer.time.toSecsSinceEpoch(), answer.time.offsetFromUtc(),
             answer.direction, answer.right, answer.overruled);
        if (m_outOfOrder)
            refoldInTimeOrder();
    }
    return written;
}

bool LearningRecord::writeLine(const QByteArray& lines)
{
    QByteArray bytes;
    if (m_appendFile.isOpen() && !stillLeadsTo(m_path, m_appendFile))
        m_appendFile.close();
    if (!m_appendFile.isOpen()) {
        m_appendFile.setFileName(m_path);
        FileReason why;
        if (!openRegularFile(m_appendFile, QIODevice::Append | QIODevice::Unbuffered, &why)) {
            // A pipe, socket or device is left as it is: nothing is ever written to it.
            m_notRegularFile = why.notRegularFile;
            return false;
        }
        const qint64 size = m_appendFile.size();
        if (size == 0)
            bytes = QByteArray(recordHeader) + '\n';
        else if (!endsWithLineEnd(m_path, size))
            bytes = "\n";
    }
    bytes += lines;
    const qint64 sizeBefore = m_appendFile.size();
    if (m_appendFile.write(bytes) == bytes.size())
        return true;
    // A write cut short (a full disk, a file size limit) is cut back to the end of its
    // last whole line, so that no fragment of a line stays in the record.
    const qint64 written = qBound<qint64>(0, m_appendFile.size() - sizeBefore, bytes.size());
    const qsizetype lastLineEnd = QByteArrayView(bytes).first(written).lastIndexOf('\n');
    m_appendFile.resize(sizeBefore + (lastLineEnd < 0 ? 0 : lastLineEnd + 1));
    // Opened anew at the next answer, which may find room again.
    m_appendFile.close();
    return false;
}

LearningRecord::CopyTakenIn LearningRecord::takeInCopy(const QString& copyPath)
{
    const std::optional<QByteArray> copy = regularFileBytes(copyPath, false);
    if (!copy)
        return {};
    // What the record file holds now (another run, or this one's appends, may have
    // written since it was read): a missing file holds nothing; a pipe, socket or
    // device is never read nor written.
    const std::optional<QByteArray> own = regularFileBytes(m_path, true, &m_notRegularFile);
    if (!own)
        return {};

    std::unordered_set<std::string_view> held;
    const auto linesOf = [](QByteArrayView data, const auto& take) {
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype end = data.indexOf('\n', start);
            const bool whole = end >= 0;
            if (!whole)
                end = data.size();
            take(data.sliced(start, end - start), whole);
            start = end + 1;
        }
    };
    linesOf(*own, [&](QByteArrayView line, bool) { held.insert(lineKey(line)); });
    held.insert(std::string_view(recordHeader));
    held.insert(std::string_view());

    QByteArray appended;
    CopyTakenIn taken;
    linesOf(*copy, [&](QByteArrayView line, bool whole) {
        const std::string_view key = lineKey(line);
        if (held.contains(key) || key.starts_with('#'))
            return;
        // Only answers are taken, whole: a last line cut off where the copy ends (its
        // machine stopped while writing it, or the sync tool copied the file while it
        // grew) may look like a whole line and never is one, and a line that is no
        // answer (a damaged copy, another file under the copy's name) would stay in the
        // record for good.
        if (!whole || !isRecordLine(QByteArrayView(key.data(), qsizetype(key.size())))) {
            ++taken.skipped;
            return;
        }
        held.insert(key);
        appended += line;
        appended += '\n';
        ++taken.appended;
    });
    if (taken.appended > 0) {
        if (!writeLine(appended))
            return {};
        if (m_read)
            readAppendedLines(appended);
    }
    taken.done = true;
    return taken;
}

void LearningRecord::readAppendedLines(QByteArrayView lines)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = lines.indexOf('\n', start);
        if (end < 0)
            break;
        readLine(lines.sliced(start, end - start));
        start = end + 1;
    }
    if (m_outOfOrder)
        refoldInTimeOrder();
}

void LearningRecord::sync()
{
    if (m_appendFile.isOpen())
        syncToDisk(m_appendFile);
}

const LearningRecord::PairState* LearningRecord::find(QStringView english, QStringView japanese) const
{
    const qint32 pair = m_pairKeys.find(recordKey(english, japanese));
    if (pair < 0)
        return nullptr;
    const PairState& state = m_states[std::size_t(pair)];
    return state.wasAsked() ? &state : nullptr;
}

bool LearningRecord::PairState::wasAsked() const
{
    return std::any_of(direction.begin(), direction.end(), [](const LeitnerState& state) { return state.wasAsked(); });
}

qint32 LearningRecord::pairNumber(QStringView english, QStringView japanese) const
{
    return m_pairKeys.find(recordKey(english, japanese));
}

namespace {
// Whether two lists hold the same texts: the same shared data, so the same characters.
bool sameTexts(const std::vector<QString>& a, const std::vector<QString>& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](const QString& x, const QString& y) {
                  return x.constData() == y.constData() && x.size() == y.size();
              });
}
}

std::vector<const LearningRecord::PairState*> LearningRecord::statesOf(int count, const PairAt& pairAt,
                                                                       const std::vector<QString>& source)
{
    std::vector<const PairState*> states(std::size_t(qMax(count, 0)), nullptr);
    std::string key;
    if (!source.empty()) {
        if (!sameTexts(source, m_bookSource) || m_bookPairs.size() != states.size()) {
            m_bookSource = source;
            m_bookPairs.resize(states.size());
            for (int i = 0; i < count; ++i) {
                const RecordPair pair = pairAt(i);
                makeRecordKey(key, pair.english, pair.japanese);
                const qint32 number = m_pairKeys.findOrAdd(key);
                if (std::size_t(number) == m_states.size())
                    m_states.emplace_back();
                m_bookPairs[std::size_t(i)] = number;
            }
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            const PairState& state = m_states[std::size_t(m_bookPairs[i])];
            if (state.wasAsked())
                states[i] = &state;
        }
        return states;
    }
    if (m_states.empty())
        return states;
    for (int i = 0; i < count; ++i) {
        const RecordPair pair = pairAt(i);
        makeRecordKey(key, pair.english, pair.japanese);
        const qint32 found = m_pairKeys.find(key);
        if (found >= 0)
            states[std::size_t(i)] = &m_states[std::size_t(found)];
    }
    return states;
}

qsizetype LearningRecord::memoryUse() const
{
    return qsizetype(m_answers.capacity() * sizeof(Answer) + m_states.capacity() * sizeof(PairState)
                     + m_bookPairs.capacity() * sizeof(qint32))
           + m_pairKeys.memoryUse();
}
