#include "dictionary/dictionaries.h"

#include <QFileInfo>

#include <algorithm>

namespace {
QString existing(const QString& path)
{
    return QFileInfo(path).isFile() ? path : QString();
}

// The rank of an EDICT match: lower is likelier.
int rankOf(const EdictDictionary::Match& match)
{
    if (match.firstGloss)
        return match.common ? 0 : 1;
    return match.common ? 2 : 3;
}
}

DictionaryFiles installedDictionaryFiles(const QString& dataFolder)
{
    DictionaryFiles files;
    files.edict = existing(dataFolder + QStringLiteral("/edict/edict"));
    const QString dictd = dataFolder + QStringLiteral("/dictd/freedict-eng-jpn");
    files.dictdIndex = existing(dictd + QStringLiteral(".index"));
    files.dictdData = existing(dictd + QStringLiteral(".dict.dz"));
    if (files.dictdData.isEmpty())
        files.dictdData = existing(dictd + QStringLiteral(".dict"));
    if (files.dictdData.isEmpty())
        files.dictdIndex.clear();
    return files;
}

bool Dictionaries::load(const DictionaryFiles& files, const std::atomic<bool>* cancelled)
{
    if (!files.dictdIndex.isEmpty()) {
        auto dictd = std::make_unique<DictdDictionary>();
        if (dictd->load(files.dictdIndex, files.dictdData))
            m_dictd = std::move(dictd);
    }
    if (!files.edict.isEmpty() && !(cancelled && cancelled->load())) {
        auto edict = std::make_unique<EdictDictionary>();
        if (edict->load(files.edict, cancelled))
            m_edict = std::move(edict);
    }
    return !(cancelled && cancelled->load());
}

std::vector<Candidate> Dictionaries::candidates(QStringView word) const
{
    std::vector<Candidate> offered;
    const auto isOffered = [&offered](const QString& text) {
        return std::any_of(offered.begin(), offered.end(), [&text](const Candidate& c) { return c.text == text; });
    };
    if (m_edict) {
        std::vector<EdictDictionary::Match> matches = m_edict->lookUp(word);
        std::stable_sort(matches.begin(), matches.end(),
                         [](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
        for (const EdictDictionary::Match& match : matches) {
            if (offered.size() >= size_t(maxCandidates))
                return offered;
            if (!isOffered(match.headword))
                offered.push_back({match.headword, match.reading});
        }
    }
    if (m_dictd) {
        for (const QString& sense : m_dictd->japaneseSenses(word)) {
            if (offered.size() >= size_t(maxCandidates))
                break;
            if (!isOffered(sense))
                offered.push_back({sense, {}});
        }
    }
    return offered;
}

qsizetype Dictionaries::memoryUsed() const
{
    return (m_edict ? m_edict->memoryUsed() : 0) + (m_dictd ? m_dictd->memoryUsed() : 0);
}

QStringList dictionarySourceNotes(const Dictionaries& dictionaries)
{
    QStringList notes;
    if (dictionaries.hasEdict())
        notes << QStringLiteral("EDICT（Electronic Dictionary Research and Development Group、CC BY-SA 4.0）");
    if (dictionaries.hasDictd())
        notes << QStringLiteral("FreeDict 英和辞書 eng-jpn（FreeDict contributors、CC BY-SA 3.0）");
    return notes;
}
