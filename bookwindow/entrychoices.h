#pragma once

#include "dictionary/dictionaries.h"

#include <QString>

#include <vector>

// One row of the list under the Japanese box.
struct EntryChoice
{
    enum class Kind {
        Existing,    // the word book's line with the typed English: choosing it adds nothing
        AddMeaning,  // the typed meaning added to that line after "／"
        Meaning,     // a dictionary's meaning: choosing it puts it in the Japanese box
    };
    Kind kind = Kind::Meaning;
    QString text;   // the meaning (Meaning), the typed meaning (AddMeaning), the line (Existing)
    QString label;  // what the row shows and a screen reader reads
    int line = -1;  // the word book's line (Existing, AddMeaning)
};

// The rows for an English half: the word book's line that has it already (existingLine
// its number, -1 for none; line its text), then, when something is typed in the
// Japanese box, the offer to add that to the line, then the candidates.
std::vector<EntryChoice> entryChoices(int existingLine, const QString& line, const QString& typedJapanese,
                                      const std::vector<Candidate>& candidates);

// The separator between the meanings of a line that 意味を足す writes: the judging's
// Alternatives rule takes each side as a right answer.
inline const QString meaningSeparator = QStringLiteral("／");

// Whether the settings file lets the entry offer meanings: [Entry] Suggest, on unless 0.
bool suggestionsWanted(const QString& settingsPath);
