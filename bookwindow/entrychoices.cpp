/*
 * Builds the rows offered for an English half, the word book's own line ahead of the candidates,
 * and reads the setting that turns suggestions on or off.
 */
#include "bookwindow/entrychoices.h"

#include "formats/profilefile.h"

std::vector<EntryChoice> entryChoices(int existingLine, const QString& line, const QString& typedJapanese,
                                      const std::vector<Candidate>& candidates)
{
    std::vector<EntryChoice> choices;
    if (existingLine >= 0) {
        choices.push_back({EntryChoice::Kind::Existing, line, line + QStringLiteral("　単語帳にあります"), existingLine});
        if (!typedJapanese.isEmpty())
            choices.push_back({EntryChoice::Kind::AddMeaning, typedJapanese,
                               QStringLiteral("意味を足す：") + line + meaningSeparator + typedJapanese, existingLine});
    }
    for (const Candidate& candidate : candidates) {
        // Text "犬" with detail "名詞" shows as "犬（名詞）", while the choice's text stays "犬", so the
        // detail is for display alone.
        const QString label = candidate.detail.isEmpty()
            ? candidate.text
            : candidate.text + QStringLiteral("（") + candidate.detail + QStringLiteral("）");
        choices.push_back({EntryChoice::Kind::Meaning, candidate.text, label, -1});
    }
    return choices;
}

bool suggestionsWanted(const QString& settingsPath)
{
    // The 1 is the default; any value other than 0 counts as on.
    return ProfileFile(settingsPath).readInteger(QStringLiteral("Entry"), QStringLiteral("Suggest"), 1) != 0;
}
