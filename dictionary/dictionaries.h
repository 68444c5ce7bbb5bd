#pragma once

#include "dictionary/dictddictionary.h"
#include "dictionary/edictdictionary.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// One Japanese meaning offered for an English word.
struct Candidate
{
    QString text;    // what goes into the Japanese box
    QString detail;  // shown beside it (the reading of a headword in kanji), may be empty
    bool operator==(const Candidate&) const = default;
};

// Where the installed dictionaries lie; a path is empty when its file is not there.
struct DictionaryFiles
{
    QString edict;
    QString dictdIndex;
    QString dictdData;
    bool any() const { return !edict.isEmpty() || !dictdIndex.isEmpty(); }
};

// The files of Debian's packages edict and dict-freedict-eng-jpn, where they are
// installed (under dataFolder, /usr/share by default).
DictionaryFiles installedDictionaryFiles(const QString& dataFolder = QStringLiteral("/usr/share"));

// The dictionaries read, and the Japanese meanings they offer for an English word.
class Dictionaries
{
public:
    static constexpr int maxCandidates = 5;

    // Reads the files that are given; a file that cannot be read is left out.
    // cancelled turning true stops the reading (load then gives false).
    bool load(const DictionaryFiles& files, const std::atomic<bool>* cancelled = nullptr);

    // The dictionaries, set directly (tests).
    void setEdict(std::unique_ptr<EdictDictionary> edict) { m_edict = std::move(edict); }
    void setDictd(std::unique_ptr<DictdDictionary> dictd) { m_dictd = std::move(dictd); }

    bool hasEdict() const { return m_edict != nullptr; }
    bool hasDictd() const { return m_dictd != nullptr; }
    bool isEmpty() const { return !m_edict && !m_dictd; }

    // Up to maxCandidates meanings of word, the likeliest first: the headwords of
    // EDICT entries whose first gloss is the word and that are common (P), then
    // those whose first gloss it is, then those that give it among their other
    // glosses (common ones first), then FreeDict's senses in its order. Within each
    // of EDICT's ranks, headwords among FreeDict's senses come first in FreeDict's
    // order, and headwords in katakana only last. A meaning is offered once.
    std::vector<Candidate> candidates(QStringView word) const;

    qsizetype memoryUsed() const;

private:
    std::unique_ptr<EdictDictionary> m_edict;
    std::unique_ptr<DictdDictionary> m_dictd;
};

// The sources that dictionaries uses, with their licences, one line each, for the
// about box and the help; empty when none is used.
QStringList dictionarySourceNotes(const Dictionaries& dictionaries);
