// libFuzzer target for the dictd reader (dictionary/dictddictionary): the input is an
// index, the separator "\n\0\n", and a data file read as a dictzip (or, without the
// separator, the whole input is the index over a fixed dictzip). Any input must load
// or be refused without a crash or hang, and every look-up give entries no longer than
// the reader's bound. scripts/fuzz.sh SECONDS dictd runs it on fuzz/dictd-corpus.
#include "dictionary/dictddictionary.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes.data(), bytes.size());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype separator = input.indexOf(QByteArrayView("\n\0\n", 3));
    const QByteArrayView index = separator < 0 ? input : input.first(separator);
    const QByteArrayView dictionaryData = separator < 0 ? QByteArrayView() : input.sliced(separator + 3);
    const QString indexPath = folder.filePath(QStringLiteral("fuzz.index"));
    writeFile(indexPath, index);
    for (const QString& name : {QStringLiteral("fuzz.dict.dz"), QStringLiteral("fuzz.dict")}) {
        const QString dataPath = folder.filePath(name);
        writeFile(dataPath, dictionaryData);
        DictdDictionary dictionary;
        if (!dictionary.load(indexPath, dataPath))
            continue;
        // The first headwords of the index, and words that are in no index.
        QStringList words{QStringLiteral("apple"), QStringLiteral("")};
        for (qsizetype start = 0; start < index.size() && words.size() < 6;) {
            qsizetype end = index.indexOf('\n', start);
            if (end < 0)
                end = index.size();
            const QByteArrayView line = index.sliced(start, end - start);
            words << QString::fromUtf8(line.first(std::max<qsizetype>(0, line.indexOf('\t'))));
            start = end + 1;
        }
        for (const QString& word : words) {
            for (const QString& text : dictionary.entries(word)) {
                if (text.toUtf8().size() > DictdDictionary::maxEntrySize)
                    std::abort();
            }
            dictionary.japaneseSenses(word);
        }
    }
    return 0;
}
