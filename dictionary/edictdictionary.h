#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <atomic>
#include <vector>

// An EDICT file (EUC-JP, one entry a line: "見出し [よみ] /gloss 1/gloss 2/(P)/", or
// "見出し /gloss/.../"), read whole and kept in memory as an index from each English
// gloss to the entries that give it. The file is decoded once while it is read; lines
// that do not have the entry's form are skipped. Only short glosses (a word or a short
// phrase) are indexed: a learner looks up a word, never a sentence.
class EdictDictionary
{
public:
    // Files beyond this size are refused: the index stays bounded in memory.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    struct Match
    {
        QString headword;
        QString reading;        // empty for an entry written in kana only
        bool firstGloss = false;  // the word is the entry's first gloss
        bool common = false;      // the entry is marked (P)
    };

    // Reads the file at path; false when it cannot be read, is too large, or
    // cancelled turned true on the way (checked between blocks of lines).
    bool load(const QString& path, const std::atomic<bool>* cancelled = nullptr);
    // Reads the bytes of a whole file.
    void loadBytes(QByteArrayView bytes, const std::atomic<bool>* cancelled = nullptr);

    // The entries with a gloss that equals word (as glossKey compares), in file order.
    std::vector<Match> lookUp(QStringView word) const;

    qsizetype entryCount() const { return qsizetype(m_entries.size()); }
    // What the index holds, in bytes, for the figures of the benchmark.
    qsizetype memoryUsed() const;

private:
    void addLine(QStringView line);

    struct Entry
    {
        quint32 headword = 0;  // offset in m_japanese
        quint16 headwordSize = 0;
        quint16 readingSize = 0;  // the reading follows the headword in m_japanese
        bool common = false;
    };
    struct Gloss
    {
        quint64 hash = 0;
        quint32 key = 0;  // offset in m_keys
        quint32 entry = 0;
        quint16 keySize = 0;
        bool first = false;
    };
    std::vector<Entry> m_entries;
    std::vector<Gloss> m_glosses;  // sorted by hash once the file is read
    QString m_japanese;
    QByteArray m_keys;
};
