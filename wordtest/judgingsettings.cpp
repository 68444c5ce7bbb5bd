/*
 * Loads and stores the lenient judging rules through a profile file. Both functions walk the one
 * ruleKeys table, which ties a key name to a JudgingRules member, so a row added there is both
 * read and written.
 */
#include "wordtest/judgingsettings.h"

#include "formats/profilefile.h"

namespace {
const QString section = QStringLiteral("Test");

struct RuleKey
{
    const char16_t* key;
    bool JudgingRules::*rule;
};

constexpr RuleKey ruleKeys[] = {
    {u"IgnoreCase", &JudgingRules::ignoreCase},     {u"IgnoreWidth", &JudgingRules::ignoreWidth},
    {u"KanaAsOne", &JudgingRules::kanaAsOne},       {u"Alternatives", &JudgingRules::alternatives},
    {u"OptionalParts", &JudgingRules::optionalParts},
};
}

JudgingRules readJudgingRules(const QString& settingsPath)
{
    const ProfileFile file(settingsPath);
    JudgingRules rules;
    // Any nonzero integer counts as on: a stored 2 reads as true and is written back as 1.
    for (const RuleKey& key : ruleKeys)
        rules.*key.rule = file.readInteger(section, QString::fromUtf16(key.key), 0) != 0;
    return rules;
}

void writeJudgingRules(const QString& settingsPath, const JudgingRules& rules)
{
    ProfileFile file(settingsPath);
    for (const RuleKey& key : ruleKeys)
        file.writeInteger(section, QString::fromUtf16(key.key), rules.*key.rule ? 1 : 0);
}
