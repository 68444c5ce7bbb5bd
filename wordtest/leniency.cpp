#include "wordtest/leniency.h"

#include "formats/charactermatch.h"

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
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t original : text.toUcs4()) {
        char32_t c = sameInCp932(original);
        if (rules.ignoreWidth) {
            c = sameInCp932(widthFolded(c));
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
    // The expected answer as tokens: a character to be typed, a run of spaces next to
    // an optional group (one space, or none at the ends), or an optional group.
    struct Token
    {
        enum Kind : unsigned char { Character, Spaces, Group } kind;
        std::size_t open = 0;   // a character's place, or a group's opening bracket
        std::size_t close = 0;  // a group's closing bracket
    };
    std::vector<Token> tokens;
    tokens.reserve(expected.size());
    std::size_t charactersToType = 0;
    std::size_t next = 0;
    const auto nextToGroup = [&](std::size_t runStart, std::size_t runEnd) {
        return (next > 0 && groups[next - 1].close + 1 == runStart) || (next < groups.size() && groups[next].open == runEnd);
    };
    for (std::size_t i = 0; i < expected.size();) {
        if (next < groups.size() && groups[next].open == i) {
            tokens.push_back({Token::Group, groups[next].open, groups[next].close});
            i = groups[next++].close + 1;
            continue;
        }
        if (expected[i] == space) {
            std::size_t end = i;
            while (end < expected.size() && expected[end] == space)
                ++end;
            if (nextToGroup(i, end)) {
                tokens.push_back({Token::Spaces, i, end});
                i = end;
                continue;
            }
        }
        tokens.push_back({Token::Character, i, i});
        ++charactersToType;
        ++i;
    }
    const std::size_t n = typed.size();
    if (charactersToType > n)
        return false;

    // reach[i]: typed[0, i) has been met; bit 1 plainly, bit 2 with a space still owed
    // before whatever comes next. Only the places in active are set.
    constexpr unsigned char met = 1;
    constexpr unsigned char owing = 2;
    std::vector<unsigned char> reach(n + 1, 0);
    std::vector<unsigned char> after(n + 1, 0);
    std::vector<std::size_t> active{0};
    std::vector<std::size_t> nextActive;
    reach[0] = met;
    const auto typedAt = [&](std::size_t at, std::size_t from, std::size_t to) {
        return at + (to - from) <= n
               && std::equal(expected.begin() + std::ptrdiff_t(from), expected.begin() + std::ptrdiff_t(to),
                             typed.begin() + std::ptrdiff_t(at));
    };
    const auto reached = [&](std::size_t at, unsigned char how) {
        if (after[at] == 0)
            nextActive.push_back(at);
        after[at] |= how;
    };
    for (const Token& token : tokens) {
        for (const std::size_t i : active) {
            const unsigned char here = reach[i];
            reach[i] = 0;
            if (token.kind == Token::Spaces) {
                // Nothing met yet: spaces at the start count as none.
                reached(i, i == 0 ? met : owing);
                continue;
            }
            if (token.kind == Token::Group)
                reached(i, here);  // left out
            // Where the token's text may begin: here, or after the one space owed.
            std::size_t starts[2];
            int startCount = 0;
            if (here & met)
                starts[startCount++] = i;
            if ((here & owing) && i < n && typed[i] == space)
                starts[startCount++] = i + 1;
            for (int k = 0; k < startCount; ++k) {
                const std::size_t at = starts[k];
                if (token.kind == Token::Character) {
                    if (at < n && typed[at] == expected[token.open])
                        reached(at + 1, met);
                } else {
                    if (token.close > token.open + 1 && typedAt(at, token.open + 1, token.close))
                        reached(at + token.close - token.open - 1, met);
                    if (typedAt(at, token.open, token.close + 1))
                        reached(at + token.close - token.open + 1, met);
                }
            }
        }
        if (nextActive.empty())
            return false;
        std::swap(reach, after);
        std::swap(active, nextActive);
        nextActive.clear();
    }
    return reach[n] != 0;
}

bool matches(const Text& typed, const Text& expected, const JudgingRules& rules)
{
    if (typed == expected)
        return true;
    // Leaving parts out never makes a text longer.
    if (!rules.optionalParts || typed.size() > expected.size())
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

// Whether a rule can change anything for these texts: one that cannot is never what
// made an answer right, and is not tried.
bool canMatter(bool JudgingRules::*rule, const QString& typed, const QString& expected)
{
    const auto any = [](const QString& text, auto&& test) {
        return std::any_of(text.begin(), text.end(), [&](QChar c) { return test(c.unicode()); });
    };
    if (rule == &JudgingRules::ignoreCase) {
        const auto cased = [](char16_t c) { return QChar::toCaseFolded(char32_t(c)) != c || QChar::isSurrogate(c); };
        return any(typed, cased) || any(expected, cased);
    }
    if (rule == &JudgingRules::ignoreWidth) {
        const auto wide = [](char16_t c) {
            const QChar::Decomposition tag = QChar::decompositionTag(char32_t(c));
            return tag == QChar::Wide || tag == QChar::Narrow;
        };
        return any(typed, wide) || any(expected, wide);
    }
    if (rule == &JudgingRules::kanaAsOne) {
        const auto katakana = [](char16_t c) { return (c >= 0x30A1 && c <= 0x30FE) || (c >= 0xFF66 && c <= 0xFF9D); };
        return any(typed, katakana) || any(expected, katakana);
    }
    if (rule == &JudgingRules::alternatives)
        return any(expected, [](char16_t c) { return isSeparator(c) || c == u'，' || c == u'､'; });
    return any(expected, [](char16_t c) { return isBracket(c); });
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
    JudgingRules needed = rules;
    for (bool JudgingRules::*rule : ruleFields) {
        if (needed.*rule && !canMatter(rule, typed, expected))
            needed.*rule = false;
    }
    if (!needed.any() || !isRight(typed, expected, needed))
        return {false, {}};
    // Right only by the rules: keep those it cannot do without, dropping the others
    // one at a time.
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

std::vector<QStringList> leniencyNotePhrases(const JudgingRules& madeRightBy)
{
    std::vector<QStringList> sentences;
    if (madeRightBy.ignoreCase)
        sentences.push_back({QStringLiteral("大文字・小文字の違いは"), QStringLiteral("区別しませんでした")});
    if (madeRightBy.ignoreWidth)
        sentences.push_back({QStringLiteral("全角・半角の違いは"), QStringLiteral("区別しませんでした")});
    if (madeRightBy.kanaAsOne)
        sentences.push_back({QStringLiteral("ひらがな・カタカナの違いは"), QStringLiteral("区別しませんでした")});
    if (madeRightBy.alternatives) {
        sentences.push_back(
            {QStringLiteral("区切られた答えの"), QStringLiteral("どれか一つで"), QStringLiteral("正解にしました")});
    }
    if (madeRightBy.optionalParts) {
        sentences.push_back({QStringLiteral("括弧の部分は"), QStringLiteral("書いても"), QStringLiteral("書かなくても"),
                             QStringLiteral("正解にしました")});
    }
    return sentences;
}

QString leniencyNote(const JudgingRules& madeRightBy)
{
    QStringList sentences;
    for (const QStringList& phrases : leniencyNotePhrases(madeRightBy))
        sentences << phrases.join(QString());
    return sentences.join(QStringLiteral("。"));
}
