/*
 * Finds the installed dictionary files, loads them and merges their answers into one short ranked
 * list. EDICT's matches are sorted first, with FreeDict's senses serving as a hint to their order,
 * and those senses then fill the places left over. Either dictionary may be absent; the other
 * still answers.
 */
#include "dictionary/dictionaries.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace {
QString existing(const QString& path)
{
    // isFile() is false for a folder as well as for a missing path.
    return QFileInfo(path).isFile() ? path : QString();
}

// The rank of an EDICT match: lower is likelier.
int rankOf(const EdictDictionary::Match& match)
{
    // Matching the first gloss outweighs being common: a rare first-gloss match (1) comes before a
    // common match on a later gloss (2).
    if (match.firstGloss)
        return match.common ? 0 : 1;
    return match.common ? 2 : 3;
}

// A headword written in katakana only: most often the English word itself,
// transliterated (ブック for book), which a learner seldom wants as its meaning.
bool isKatakanaOnly(const QString& text)
{
    // One character outside the two katakana ranges, such as a kanji or hiragana, is enough for
    // false.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF) || (c.unicode() >= 0xFF65 && c.unicode() <= 0xFF9F);
    });
}
}

DictionaryFiles installedDictionaryFiles(const QString& dataFolder)
{
    DictionaryFiles files;
    files.edict = existing(dataFolder + QStringLiteral("/edict/edict"));
    const QString dictd = dataFolder + QStringLiteral("/dictd/freedict-eng-jpn");
    files.dictdIndex = existing(dictd + QStringLiteral(".index"));
    files.dictdData = existing(dictd + QStringLiteral(".dict.dz"));
    // The compressed file is preferred; plain text is the fallback.
    if (files.dictdData.isEmpty())
        files.dictdData = existing(dictd + QStringLiteral(".dict"));
    // The index is useless without its data, and any() looks at the index alone.
    if (files.dictdData.isEmpty())
        files.dictdIndex.clear();
    return files;
}

// Each dictionary is read into a new object and kept only if its load succeeds. The result tells
// only whether reading was cancelled: it is true even when no dictionary could be read.
bool Dictionaries::load(const DictionaryFiles& files, const std::atomic<bool>* cancelled)
{
    if (!files.dictdIndex.isEmpty()) {
        auto dictd = std::make_unique<DictdDictionary>();
        if (dictd->load(files.dictdIndex, files.dictdData))
            m_dictd = std::move(dictd);
    }
    // The flag is not passed to the FreeDict load, so a cancellation during it takes effect here.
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
        // Compares the text alone, so a headword met again with another reading keeps its first
        // one.
        return std::any_of(offered.begin(), offered.end(), [&text](const Candidate& c) { return c.text == text; });
    };
    const QStringList senses = m_dictd ? m_dictd->japaneseSenses(word) : QStringList();
    if (m_edict) {
        std::vector<EdictDictionary::Match> matches = m_edict->lookUp(word);
        // Within a rank, EDICT's order is that of its file, not of use: the meanings
        // FreeDict gives come first, in its order (its first sense is the usual one),
        // and transliterations in katakana last.
        const auto order = [&senses](const EdictDictionary::Match& match) {
            const qsizetype sense = senses.indexOf(match.headword);
            // Compared left to right. With two senses, a rank 0 headword equal to the second gives
            // (0, 1, false), and an unlisted katakana one (0, 2, true), which sorts after it.
            return std::tuple(rankOf(match), sense < 0 ? senses.size() : sense, isKatakanaOnly(match.headword));
        };
        std::stable_sort(matches.begin(), matches.end(),
                         [&order](const auto& a, const auto& b) { return order(a) < order(b); });
        for (const EdictDictionary::Match& match : matches) {
            // Checked before adding, so the list never exceeds the limit.
            if (offered.size() >= size_t(maxCandidates))
                return offered;
            if (!isOffered(match.headword))
                offered.push_back({match.headword, match.reading});
        }
    }
    if (m_dictd) {
        for (const QString& sense : senses) {
            if (offered.size() >= size_t(maxCandidates))
                break;
            // These have no reading to show, so detail stays empty.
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
