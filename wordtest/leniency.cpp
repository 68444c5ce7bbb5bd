#include "wordtest/leniency.h"

#include "wordtest/charactermatch.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Text = std::u32string;

constexpr char32_t space = U' ';

bool isControlOrSpace(char32_t c)
{
    return c <= 0x20;
}

Text trimmed(const Text& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isControlOrSpace(text[begin]))
        ++begin;
    while (end > begin && isControlOrSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// A voiced or semi-voiced sound mark after a kana: the one character they make, or 0.
char32_t composedKana(char32_t base, char32_t mark)
{
    const QString pair = QString::fromUcs4(&base, 1) + QString::fromUcs4(&mark, 1);
    const QString composed = pair.normalized(QString::NormalizationForm_C);
    return composed.size() == 1 ? composed.at(0).unicode() : 0;
}

// The answer as the rules compare it.
Text normalised(const QString& text, const JudgingRules& rules)
{
    Text out;
    out.reserve(text.size());
    for (const char32_t original : text.toUcs4()) {
        char32_t c = sameInCp932(original);
        if (rules.ignoreWidth) {
            const QChar::Decomposition tag = QChar::decompositionTag(c);
            if (tag == QChar::Wide || tag == QChar::Narrow) {
                const QList<uint> folded = QString(QChar::decomposition(c)).toUcs4();
                if (folded.size() == 1)
                    c = sameInCp932(folded.front());
            }
            // A half-width voiced sound mark joins the kana before it, as its
            // full-width form does; alone it is the full-width spacing mark.
            if (c == 0x3099 || c == 0x309A) {
                const char32_t joined = out.empty() ? 0 : composedKana(out.back(), c);
                if (joined != 0) {
                    out.back() = joined;
                    continue;
                }
                c = c == 0x3099 ? 0x309B : 0x309C;
            }
        }
        if (rules.kanaAsOne && ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE))
            c -= 0x60;
        if (rules.ignoreCase)
            c = QChar::toCaseFolded(c);
        out.push_back(c);
    }
    return out;
}

bool isOpening(char32_t c)
{
    return c == U'(' || c == U'（';
}

bool isClosing(char32_t c)
{
    return c == U')' || c == U'）';
}

bool isBracket(char32_t c)
{
    return isOpening(c) || isClosing(c);
}

bool isSeparator(char32_t c)
{
    return c == U'／' || c == U'/' || c == U'；' || c == U';' || c == U'、' || c == U',';
}

struct Span
{
    std::size_t open;   // the opening bracket
    std::size_t close;  // the closing bracket
};

// The outermost bracket pairs of text, in order: an opening bracket of either form
// closed by the next closing bracket of either form that is not taken by a later
// opening one. Brackets without a partner are plain text.
std::vector<Span> outerBracketPairs(const Text& text)
{
    std::vector<std::size_t> open;
    std::vector<Span> pairs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isOpening(text[i])) {
            open.push_back(i);
        } else if (isClosing(text[i]) && !open.empty()) {
            const Span pair{open.back(), i};
            open.pop_back();
            while (!pairs.empty() && pairs.back().open > pair.open)
                pairs.pop_back();
            pairs.push_back(pair);
        }
    }
    return pairs;
}

// The optional parts: outermost pairs holding no other bracket. A pair around
// another bracket (nested, or holding an unpaired one) is plain text.
std::vector<Span> optionalGroups(const Text& text)
{
    std::vector<Span> groups;
    for (const Span& pair : outerBracketPairs(text)) {
        const auto inside = text.begin() + std::ptrdiff_t(pair.open) + 1;
        if (std::none_of(inside, text.begin() + std::ptrdiff_t(pair.close), isBracket))
            groups.push_back(pair);
    }
    return groups;
}

// Whether typed (trimmed, not empty) is what expected gives with each optional group
// left out, typed as it is inside its brackets, or typed with them. The spaces that
// stand between an optional group and the text beside it count as one space, and
// none at the ends: "take (a) look" is met by "take look" and "take a look".
bool matchesWithOptionalGroups(const Text& typed, const Text& expected, const std::vector<Span>& groups)
{
    struct Token
    {
        enum Kind { Character, Spaces, Group } kind;
        char32_t character = 0;
        Text plain;     // a group's text without its brackets
        Text bracketed; // with them
    };
    std::vector<Token> tokens;
    std::size_t next = 0;
    const auto nextToGroup = [&](std::size_t i) {
        for (const Span& group : groups) {
            if (group.open == i || group.close + 1 == i)
                return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < expected.size();) {
        if (next < groups.size() && groups[next].open == i) {
            const Span& group = groups[next++];
            tokens.push_back({Token::Group, 0, expected.substr(group.open + 1, group.close - group.open - 1),
                              expected.substr(group.open, group.close - group.open + 1)});
            i = group.close + 1;
            continue;
        }
        if (expected[i] == space) {
            std::size_t end = i;
            while (end < expected.size() && expected[end] == space)
                ++end;
            if (nextToGroup(i) || nextToGroup(end)) {
                tokens.push_back({Token::Spaces, 0, {}, {}});
                i = end;
                continue;
            }
        }
        tokens.push_back({Token::Character, expected[i], {}, {}});
        ++i;
    }

    // reach[i]: where typed[0, i) has been met; bit 1 plainly, bit 2 with a space
    // still owed before whatever comes next.
    constexpr unsigned met = 1;
    constexpr unsigned owing = 2;
    const std::size_t n = typed.size();
    std::vector<unsigned char> reach(n + 1, 0);
    reach[0] = met;
    const auto startsAt = [&](std::size_t i, const Text& text) {
        return i + text.size() <= n && std::equal(text.begin(), text.end(), typed.begin() + std::ptrdiff_t(i));
    };
    for (const Token& token : tokens) {
        std::vector<unsigned char> after(n + 1, 0);
        for (std::size_t i = 0; i <= n; ++i) {
            if (reach[i] == 0)
                continue;
            if (token.kind == Token::Spaces) {
                // Nothing met yet: spaces at the start count as none.
                after[i] |= i == 0 ? met : owing;
                continue;
            }
            std::vector<std::pair<std::size_t, unsigned>> starts;  // where the token's text begins
            if (reach[i] & met)
                starts.emplace_back(i, met);
            if ((reach[i] & owing) && i < n && typed[i] == space)
                starts.emplace_back(i + 1, owing);
            if (token.kind == Token::Group && (reach[i] & met))
                after[i] |= met;
            if (token.kind == Token::Group && (reach[i] & owing))
                after[i] |= owing;
            for (const auto& [start, from] : starts) {
                (void)from;
                if (token.kind == Token::Character) {
                    if (start < n && typed[start] == token.character)
                        after[start + 1] |= met;
                } else {
                    if (!token.plain.empty() && startsAt(start, token.plain))
                        after[start + token.plain.size()] |= met;
                    if (startsAt(start, token.bracketed))
                        after[start + token.bracketed.size()] |= met;
                }
            }
        }
        reach = std::move(after);
    }
    return reach[n] != 0;
}

bool matches(const Text& typed, const Text& expected, const JudgingRules& rules)
{
    if (typed == expected)
        return true;
    if (!rules.optionalParts)
        return false;
    const std::vector<Span> groups = optionalGroups(expected);
    return !groups.empty() && matchesWithOptionalGroups(typed, expected, groups);
}

// The parts of expected between separators that stand outside brackets, each
// trimmed, empty ones left out.
std::vector<Text> alternativesOf(const Text& expected)
{
    const std::vector<Span> pairs = outerBracketPairs(expected);
    std::vector<Text> parts;
    std::size_t partStart = 0;
    std::size_t pair = 0;
    bool separated = false;
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        while (pair < pairs.size() && pairs[pair].close < i)
            ++pair;
        const bool insideBrackets = pair < pairs.size() && pairs[pair].open < i && i < pairs[pair].close;
        if (i < expected.size() && (insideBrackets || !isSeparator(expected[i])))
            continue;
        separated = separated || i < expected.size();
        Text part = trimmed(expected.substr(partStart, i - partStart));
        if (!part.empty())
            parts.push_back(std::move(part));
        partStart = i + 1;
    }
    return separated ? parts : std::vector<Text>();
}

bool isRight(const QString& typed, const QString& expected, const JudgingRules& rules)
{
    const Text answer = trimmed(normalised(typed, rules));
    const Text whole = trimmed(normalised(expected, rules));
    if (answer == whole)
        return true;
    // Nothing typed is right only as the described judgement says.
    if (answer.empty())
        return false;
    if (matches(answer, whole, rules))
        return true;
    if (rules.alternatives) {
        for (const Text& part : alternativesOf(whole)) {
            if (matches(answer, part, rules))
                return true;
        }
    }
    return false;
}

bool JudgingRules::*const ruleFields[] = {&JudgingRules::ignoreCase, &JudgingRules::ignoreWidth,
                                         &JudgingRules::kanaAsOne, &JudgingRules::alternatives,
                                         &JudgingRules::optionalParts};
}

JudgingRules allJudgingRules()
{
    return {true, true, true, true, true};
}

Judgement judgeAnswerText(const QString& typed, const QString& expected, const JudgingRules& rules)
{
    if (isRight(typed, expected, {}))
        return {true, {}};
    if (!rules.any() || !isRight(typed, expected, rules))
        return {false, {}};
    // Right only by the rules: keep those it cannot do without, dropping the others
    // one at a time.
    JudgingRules needed = rules;
    for (bool JudgingRules::*rule : ruleFields) {
        if (!(needed.*rule))
            continue;
        JudgingRules without = needed;
        without.*rule = false;
        if (isRight(typed, expected, without))
            needed = without;
    }
    return {true, needed};
}

QString leniencyNote(const JudgingRules& madeRightBy)
{
    QStringList sentences;
    if (madeRightBy.ignoreCase)
        sentences << QStringLiteral("大文字・小文字の違いは区別しませんでした");
    if (madeRightBy.ignoreWidth)
        sentences << QStringLiteral("全角・半角の違いは区別しませんでした");
    if (madeRightBy.kanaAsOne)
        sentences << QStringLiteral("ひらがな・カタカナの違いは区別しませんでした");
    if (madeRightBy.alternatives)
        sentences << QStringLiteral("区切られた答えのどれか一つで正解にしました");
    if (madeRightBy.optionalParts)
        sentences << QStringLiteral("括弧の部分は書いても書かなくても正解にしました");
    return sentences.join(QStringLiteral("。"));
}
