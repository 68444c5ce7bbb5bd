#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A dictionary in dictd's format: the index (one headword a line: headword TAB
// offset TAB length, the numbers in dictd's base64) read whole at load, and the
// data file, a dictzip (gzip whose extra field "RA" gives the size of the
// uncompressed chunks and each chunk's compressed size) or plain text, read at each
// look-up: only the chunks that hold the entry are inflated.
class DictdDictionary
{
public:
    // An index beyond this size is refused, and so is an entry longer than
    // maxEntrySize: the reader's memory stays bounded whatever the files hold.
    static constexpr qint64 maxIndexSize = 16 * 1024 * 1024;
    static constexpr qint64 maxEntrySize = 256 * 1024;

    // Reads the index and the data file's layout; false when either cannot be read or
    // is no such file. dataPath ending in ".dz" is a dictzip, otherwise plain text.
    bool load(const QString& indexPath, const QString& dataPath);

    // The text of each entry whose headword equals word (case and compatibility forms
    // folded), in the index's order; entries that cannot be read are left out.
    QStringList entries(QStringView word) const;

    // The Japanese senses of word: of each entry (entries headed by word as typed
    // first, "Apple" before "apple" for "Apple"), each line that holds Japanese text,
    // without its sense number, split at ", ". In order, without repeats.
    QStringList japaneseSenses(QStringView word) const;

    qsizetype headwordCount() const { return qsizetype(m_headwords.size()); }
    qsizetype memoryUsed() const;

private:
    // The entry's bytes, empty when they cannot be read.
    QByteArray readEntry(quint64 offset, quint64 length) const;
    QByteArray readChunks(quint64 offset, quint64 length) const;

    struct Headword
    {
        quint32 key = 0;  // offset in m_keys
        quint16 keySize = 0;
        quint64 offset = 0;
        quint64 length = 0;
    };
    std::vector<Headword> m_headwords;  // sorted by key
    QByteArray m_keys;
    QString m_dataPath;
    bool m_compressed = false;
    // The dictzip layout: uncompressed chunk size, and where each compressed chunk
    // starts in the file (one more than there are chunks: the end of the last).
    quint32 m_chunkSize = 0;
    std::vector<qint64> m_chunkStarts;
    qint64 m_dataSize = 0;
};

// A dictzip's layout from the head of its file: the size of each uncompressed chunk
// and where each compressed chunk starts (the last element is the end of the last
// chunk). False for bytes that are no gzip with a well-formed "RA" field, or whose
// chunks run past fileSize.
bool readDictzipLayout(QByteArrayView head, qint64 fileSize, quint32& chunkSize, std::vector<qint64>& chunkStarts);

// dictd's base64 number ("A-Za-z0-9+/", most significant digit first); false for an
// empty text, a character outside the alphabet, or a value beyond 2^48.
bool decodeDictdNumber(QByteArrayView text, quint64& value);
