#pragma once

#include "record/leitner.h"
#include "record/recordline.h"

#include <QFile>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A pair of the word book as the record matches it: by its two halves as text.
struct RecordPair
{
    QStringView english;
    QStringView japanese;
};
// Pair index of a word book's pair table -> the pair, its halves views that live as
// long as the table.
using PairAt = std::function<RecordPair(int index)>;

// The keys of the pairs a record holds, each interned once: its bytes in one buffer,
// found through an open-addressing table (linear probing, at most half full) that
// holds the pairs' numbers, the numbers given in the order the keys were added.
class PairKeys
{
public:
    PairKeys();
    // The number of key, or -1.
    qint32 find(std::string_view key) const;
    // The number of key, added when it is new.
    qint32 findOrAdd(std::string_view key);
    qsizetype size() const { return qsizetype(m_hashes.size()); }
    std::string_view key(qint32 pair) const;
    // Bytes held, about.
    qsizetype memoryUse() const;

private:
    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    std::size_t slotOf(std::string_view key, std::size_t hash) const;
    void grow();

    // A slot of the table: a key's number and the low bits of its hash, which spare
    // a look at the key itself for nearly every other key met on the way.
    struct Slot
    {
        quint32 hash = 0;
        qint32 pair = -1;  // -1: empty
    };

    std::string m_bytes;                // every key, one after the other
    std::vector<std::size_t> m_starts;  // key n is m_bytes[m_starts[n], m_starts[n + 1])
    std::vector<std::size_t> m_hashes;  // of key n
    std::vector<Slot> m_slots;
};

// The learning record of one word book: its file, appended to one judged answer a
// line, and what it holds, read once and kept up to date by the answers appended.
//
// In memory the record keeps, per pair asked, its state in each direction (folded
// while reading) and, per answer, a few numbers (time, pair, direction, outcome);
// no text of an answer is kept beyond the pair's key, held once.
class LearningRecord
{
public:
    struct PairState
    {
        std::array<LeitnerState, answerDirections> direction;  // by AnswerDirection
        bool wasAsked() const;
    };
    // One answer as kept in memory, in the file's order.
    struct Answer
    {
        qint64 time;
        qint32 pair;
        AnswerDirection direction;
        bool right;
        qint16 utcOffsetMinutes = 0;  // of the time as written: where the answer was given
    };

    explicit LearningRecord(QString path);
    ~LearningRecord();
    const QString& path() const { return m_path; }

    // Reads the file once: every line that parses is an answer; the header, comment
    // lines and lines that do not parse are skipped (they stay in the file as they
    // are). A missing or unreadable file is an empty record, and so is a pipe, socket
    // or device, which is not read (isSpecialFile). Later calls do nothing.
    void read();
    bool isRead() const { return m_read; }
    // Lines of the file that did not parse (the header and comments not counted).
    qsizetype skippedLines() const { return m_skippedLines; }
    // Whether a pipe, socket or device stands where the record file should be: it is
    // left alone (never read, never written), and the record holds only this run's
    // answers.
    bool isSpecialFile() const { return m_notRegularFile; }

    // Appends the answer's line to the file (a new or empty file gets the header
    // first; a last line left without its line end gets one, so that lines stay
    // whole), as one write, and folds it into what was read. Returns false when the
    // line could not be written (a write cut short is cut back to the last whole line;
    // a pipe, socket or device is never opened); the answer then still counts for
    // this run.
    bool append(const RecordedAnswer& answer);
    // Flushes what was appended to the disk.
    void sync();

    // What taking in a copy of the record did.
    struct CopyTakenIn
    {
        // The copy was read and every line of it is in the record file now: it may go.
        bool done = false;
        // Lines of the copy the record lacked, appended.
        qsizetype appended = 0;
        // Lines of the copy the record lacked that are no answers, or a last line cut
        // off: not taken.
        qsizetype skipped = 0;
    };
    // Takes in another version of the record file (a sync tool's conflict copy: the
    // learner's other machine's answers): the lines of the copy that the file lacks are
    // appended in the copy's order, each once, as one write, and folded into what was
    // read. The record stays append-only: nothing of it is removed or moved. Only
    // answers are taken (isRecordLine): the header, comments and empty lines are not,
    // and lines that are no answers and a last line cut off (no line end) are counted
    // as skipped. A copy or a record file that cannot be read (also a pipe, socket or
    // device, never opened so that it could block), or lines that cannot be written,
    // leave done false (nothing appended): the copy is to stay where it is.
    CopyTakenIn takeInCopy(const QString& copyPath);

    // The state of a pair, null when the record has no answer for it.
    const PairState* find(QStringView english, QStringView japanese) const;
    // The record's number of a pair (answers()' pair), -1 for one it has never seen.
    qint32 pairNumber(QStringView english, QStringView japanese) const;
    // The states of the pairs of a word book's table, null for a pair never asked.
    // source: the texts the pairs are views of. The record then knows the pairs again
    // while the same texts are passed (held shared here, they cannot change): each
    // pair's key is interned at the first call, and the answers appended since have
    // updated its state in place, so that later calls look nothing up. Without a
    // source every pair is looked up.
    std::vector<const PairState*> statesOf(int count, const PairAt& pairAt, const std::vector<QString>& source = {});

    const std::vector<Answer>& answers() const { return m_answers; }
    // Pairs the record holds a state for: those answered, and those of the word book
    // last passed with its source.
    qsizetype pairCount() const { return qsizetype(m_states.size()); }
    // Bytes the record holds in memory, about.
    qsizetype memoryUse() const;

private:
    void readLine(QByteArrayView line);
    // Folds an answer in; key is the pair's escaped halves joined by TAB.
    void take(std::string_view key, qint64 time, int utcOffset, AnswerDirection direction, bool right, bool overruled);
    // Folds every pair's answers again in time order (for a file whose lines are not).
    void refoldInTimeOrder();
    bool writeLine(const QByteArray& lines);
    // Folds lines (each followed by "\n") appended to the file into what was read.
    void readAppendedLines(QByteArrayView lines);

    QString m_path;
    bool m_read = false;
    bool m_outOfOrder = false;
    bool m_notRegularFile = false;
    qsizetype m_skippedLines = 0;
    PairKeys m_pairKeys;
    // The texts of the word book's pairs last passed to statesOf, and the record's
    // number of each of its pairs.
    std::vector<QString> m_bookSource;
    std::vector<qint32> m_bookPairs;
    std::vector<PairState> m_states;
    std::vector<Answer> m_answers;
    QFile m_appendFile;
};

// The key of a pair: its halves escaped as the record writes them, joined by TAB.
std::string recordKey(QStringView english, QStringView japanese);
// The same, made in key (its room reused).
void makeRecordKey(std::string& key, QStringView english, QStringView japanese);
