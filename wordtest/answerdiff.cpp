#include "wordtest/answerdiff.h"

#include "formats/charactermatch.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace {
using Text = std::u32string;

// Beyond this many cells of the comparison table (about 4 MB) the middle that differs
// is shown as one change.
constexpr std::size_t maxTableCells = 1 << 20;

Text trimmed(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    std::size_t begin = 0;
    std::size_t end = static_cast<std::size_t>(points.size());
    while (begin < end && points[static_cast<qsizetype>(begin)] <= 0x20)
        ++begin;
    while (end > begin && points[static_cast<qsizetype>(end - 1)] <= 0x20)
        --end;
    return Text(points.begin() + std::ptrdiff_t(begin), points.begin() + std::ptrdiff_t(end));
}

// The character as the diff pairs it: its CP932 twin, of one width and one case.
char32_t folded(char32_t c)
{
    return QChar::toCaseFolded(sameInCp932(widthFolded(sameInCp932(c))));
}

// Whether a typed character stands for an expected one, in any width or case.
bool alike(char32_t typed, char32_t expected)
{
    return typed == expected || folded(typed) == folded(expected);
}

// How a typed character differs from the expected one it stands for; 0 when not at all.
unsigned formsOf(char32_t typed, char32_t expected)
{
    typed = sameInCp932(typed);
    expected = sameInCp932(expected);
    if (typed == expected)
        return 0;
    unsigned forms = 0;
    if (isWideForm(typed) != isWideForm(expected) || isNarrowForm(typed) != isNarrowForm(expected)) {
        // A plain Latin letter is the half-width one, a plain kana the full-width one.
        forms |= isWideForm(typed) || isNarrowForm(expected) ? DiffRun::FullWidth : DiffRun::HalfWidth;
    }
    const char32_t plainTyped = sameInCp932(widthFolded(typed));
    if (plainTyped != sameInCp932(widthFolded(expected)))
        forms |= QChar::isLower(plainTyped) ? DiffRun::LowerCase : DiffRun::UpperCase;
    return forms;
}

void add(std::vector<DiffRun>& runs, DiffRun::Kind kind, char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    if (!runs.empty() && runs.back().kind == kind)
        runs.back().text += text;
    else
        runs.push_back({kind, text});
}

void add(std::vector<DiffRun>& runs, DiffRun::Kind kind, const Text& text, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        add(runs, kind, text[i]);
}

// A typed character paired with the expected one it stands for.
void addPair(std::vector<DiffRun>& runs, char32_t typed, char32_t expected)
{
    const unsigned forms = formsOf(typed, expected);
    if (forms == 0) {
        add(runs, DiffRun::Same, typed);
        return;
    }
    const QString typedText = QString::fromUcs4(&typed, 1);
    const QString expectedText = QString::fromUcs4(&expected, 1);
    if (!runs.empty() && runs.back().kind == DiffRun::OtherForm && runs.back().forms == forms) {
        runs.back().text += typedText;
        runs.back().expected += expectedText;
    } else {
        runs.push_back({DiffRun::OtherForm, typedText, expectedText, forms});
    }
}

// The middle of the two texts, after their common beginning and before their common
// end, by a longest common subsequence.
void diffMiddle(std::vector<DiffRun>& runs, const Text& a, std::size_t aFrom, std::size_t aTo, const Text& b,
                std::size_t bFrom, std::size_t bTo)
{
    const std::size_t n = aTo - aFrom;
    const std::size_t m = bTo - bFrom;
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > maxTableCells) {
        add(runs, DiffRun::Extra, a, aFrom, aTo);
        add(runs, DiffRun::Missing, b, bFrom, bTo);
        return;
    }
    // common[i][j]: the length of the longest common subsequence of a[i..] and b[j..].
    const std::size_t width = m + 1;
    std::vector<std::uint32_t> common((n + 1) * width, 0);
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i * width + j] = alike(a[aFrom + i], b[bFrom + j])
                                        ? common[(i + 1) * width + j + 1] + 1
                                        : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
        }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && alike(a[aFrom + i], b[bFrom + j])) {
            addPair(runs, a[aFrom + i], b[bFrom + j]);
            ++i;
            ++j;
        } else if (i < n && (j == m || common[(i + 1) * width + j] >= common[i * width + j + 1])) {
            add(runs, DiffRun::Extra, a[aFrom + i]);
            ++i;
        } else {
            add(runs, DiffRun::Missing, b[bFrom + j]);
            ++j;
        }
    }
}

// Between two Same or OtherForm runs (or the ends) all extra characters come first,
// then all missing ones, so that each change reads as "this instead of that".
void orderChanges(std::vector<DiffRun>& runs)
{
    std::vector<DiffRun> ordered;
    QString extra;
    QString missing;
    const auto endChange = [&] {
        if (!extra.isEmpty())
            ordered.push_back({DiffRun::Extra, std::exchange(extra, QString())});
        if (!missing.isEmpty())
            ordered.push_back({DiffRun::Missing, std::exchange(missing, QString())});
    };
    for (DiffRun& run : runs) {
        if (run.kind == DiffRun::Extra) {
            extra += run.text;
        } else if (run.kind == DiffRun::Missing) {
            missing += run.text;
        } else {
            endChange();
            ordered.push_back(std::move(run));
        }
    }
    endChange();
    runs = std::move(ordered);
}
}

std::vector<DiffRun> answerDiff(const QString& typed, const QString& expected)
{
    const Text a = trimmed(typed);
    const Text b = trimmed(expected);
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && alike(a[prefix], b[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix
           && alike(a[a.size() - 1 - suffix], b[b.size() - 1 - suffix]))
        ++suffix;

    std::vector<DiffRun> runs;
    for (std::size_t i = 0; i < prefix; ++i)
        addPair(runs, a[i], b[i]);
    diffMiddle(runs, a, prefix, a.size() - suffix, b, prefix, b.size() - suffix);
    for (std::size_t i = suffix; i > 0; --i)
        addPair(runs, a[a.size() - i], b[b.size() - i]);
    orderChanges(runs);
    return runs;
}

QString formTag(unsigned forms)
{
    QStringList parts;
    if (forms & DiffRun::FullWidth)
        parts << QStringLiteral("全角");
    if (forms & DiffRun::HalfWidth)
        parts << QStringLiteral("半角");
    if (forms & DiffRun::UpperCase)
        parts << QStringLiteral("大文字");
    if (forms & DiffRun::LowerCase)
        parts << QStringLiteral("小文字");
    return parts.join(QStringLiteral("・"));
}

QString diffDescription(const std::vector<DiffRun>& runs)
{
    QString typed;
    QString expected;
    QStringList extra;
    QStringList missing;
    QStringList otherForm;
    const QString quoted = QStringLiteral("「%1」");
    for (const DiffRun& run : runs) {
        switch (run.kind) {
        case DiffRun::Same:
            typed += run.text;
            expected += run.text;
            break;
        case DiffRun::Extra:
            typed += run.text;
            extra << run.text;
            break;
        case DiffRun::Missing:
            expected += run.text;
            missing << run.text;
            break;
        case DiffRun::OtherForm:
            typed += run.text;
            expected += run.expected;
            otherForm << quoted.arg(run.text) + QStringLiteral("は") + formTag(run.forms);
            break;
        }
    }
    QString text = QStringLiteral("あなたの答え") + quoted.arg(typed) + QStringLiteral("　正解") + quoted.arg(expected);
    if (!extra.isEmpty())
        text += QStringLiteral("　余分な文字") + quoted.arg(extra.join(QStringLiteral("」、「")));
    if (!missing.isEmpty())
        text += QStringLiteral("　足りない文字") + quoted.arg(missing.join(QStringLiteral("」、「")));
    if (!otherForm.isEmpty())
        text += QStringLiteral("　形の違う文字") + otherForm.join(QStringLiteral("、"));
    return text;
}
