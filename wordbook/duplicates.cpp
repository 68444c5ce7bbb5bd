/*
 * Reduces word book lines to comparable keys, then uses those keys to look words up and to sort an
 * import. Lines are split at their first "_" before folding, and comparableText turns the halves
 * into keys. WordBookWords indexes the lines for repeated look-ups, while findLineOfEnglish scans
 * them once without an index. The result of sortImportedLines is what importNotice puts into
 * words.
 */
#include "wordbook/duplicates.h"

#include "formats/charactermatch.h"
#include "wordbook/entrysplit.h"

#include <QChar>

#include <algorithm>
#include <vector>

namespace {
// The English words an import notice names at most.
constexpr qsizetype namedAtMost = 10;

QStringView englishOf(QStringView line)
{
    const qsizetype separator = line.indexOf(u'_');
    return separator < 0 ? line : line.first(separator);
}

// The line as two comparable halves joined by "_" (a line without one stays one half).
QString comparableLine(QStringView line)
{
    // Each half is folded and trimmed by itself, so "Dog _ 犬" and "dog_犬" agree. "dog" and "dog_"
    // stay different, as the second keeps its "_".
    const qsizetype separator = line.indexOf(u'_');
    if (separator < 0)
        return comparableText(line);
    return comparableText(line.first(separator)) + u'_' + comparableText(line.sliced(separator + 1));
}
}

QString comparableText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Goes by code points, so that a surrogate pair is folded as one character.
    for (const char32_t original : text.toUcs4()) {
        char32_t c = QChar::toCaseFolded(sameInCp932(widthFolded(sameInCp932(original))));
        // A half-width voiced sound mark joins the kana before it, as its full-width
        // form does; alone it is the full-width spacing mark.
        if (c == 0x3099 || c == 0x309A) {
            if (!out.isEmpty()) {
                // カ (U+30AB) and U+3099 compose to the single ガ (U+30AC), which replaces the カ.
                // After a letter such as "a" nothing composes, the size stays 2, and the spacing
                // mark is appended instead.
                const QString composed = (QString(out.back()) + QChar(char16_t(c))).normalized(QString::NormalizationForm_C);
                if (composed.size() == 1) {
                    out.back() = composed.front();
                    continue;
                }
            }
            c = c == 0x3099 ? 0x309B : 0x309C;
        }
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    // Trimming comes after folding, so that an ideographic space, by now a plain one, goes too.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && out[end - 1].unicode() <= 0x20)
        --end;
    return out.sliced(begin, end - begin);
}

WordBookWords::WordBookWords(const LineTexts& lines)
{
    lines.forEachLine([this](QStringView line) {
        add(line);
        return true;
    });
}

void WordBookWords::add(QStringView line)
{
    Word& word = m_words[comparableText(englishOf(line))];
    // Only the first line with this English sets the number; later ones just add their text.
    if (word.firstLine < 0)
        word.firstLine = m_lineCount;
    word.lines.append(comparableLine(line));
    // Counts repeated lines too, so that numbers stay positions in the word book, from 0.
    ++m_lineCount;
}

int WordBookWords::lineOfEnglish(QStringView english) const
{
    const auto it = m_words.constFind(comparableText(english));
    return it == m_words.cend() ? -1 : it->firstLine;
}

Sameness WordBookWords::sameness(QStringView line) const
{
    const auto it = m_words.constFind(comparableText(englishOf(line)));
    if (it == m_words.cend())
        return Sameness::New;
    return it->lines.contains(comparableLine(line)) ? Sameness::Same : Sameness::OtherMeaning;
}

int findLineOfEnglish(const LineTexts& lines, QStringView english)
{
    const QString key = comparableText(english);
    // An english that folds to nothing finds no line, not even one that begins with "_".
    if (key.isEmpty())
        return -1;
    int number = 0;
    int found = -1;
    lines.forEachLine([&](QStringView line) {
        QStringView half = englishOf(line);
        while (!half.isEmpty() && half.front().unicode() <= 0x20)
            half = half.sliced(1);
        while (!half.isEmpty() && half.back().unicode() <= 0x20)
            half.chop(1);
        // Folding never lengthens a text, and keeps the length of one without
        // characters from U+3000 on (ideographic space, voiced marks): most lines are
        // told apart by their length alone.
        const bool mayShrink = std::any_of(half.begin(), half.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        // With the key "dog", "apple" is passed over unfolded: 5 units against 3, and none from
        // U+3000 on. Half-width "ｶﾞ" has 2 units but may shrink to the key "ガ", so it is folded
        // and compared.
        if (half.size() >= key.size() && (half.size() == key.size() || mayShrink) && comparableText(half) == key) {
            found = number;
            return false;
        }
        ++number;
        return true;
    });
    return found;
}

ImportedLines sortImportedLines(const LineTexts& wordBook, const QStringList& imported)
{
    // With "dog_犬" in the word book, importing "dog_犬", "dog_イヌ", "cat_猫", "cat_猫" gives same 2,
    // added the second and third, and otherMeaning "dog".
    WordBookWords words(wordBook);
    ImportedLines sorted;
    for (const QString& line : imported) {
        switch (words.sameness(line)) {
        case Sameness::Same:
            ++sorted.same;
            continue;
        case Sameness::OtherMeaning: {
            const QString english = englishOf(line).trimmed().toString();
            if (!sorted.otherMeaning.contains(english))
                sorted.otherMeaning.append(english);
            break;
        }
        case Sameness::New:
            break;
        }
        sorted.added.append(line);
        // Makes a later copy within the import count as the same.
        words.add(line);
    }
    return sorted;
}

QString importNotice(const ImportedLines& lines)
{
    QString text = QStringLiteral("%1 語を追加しました。").arg(lines.added.size());
    if (lines.same == 0 && lines.otherMeaning.isEmpty())
        return text;
    QStringList parts;
    if (lines.same > 0)
        parts << QStringLiteral("同じ語 %1 語は追加しませんでした。").arg(lines.same);
    if (!lines.otherMeaning.isEmpty()) {
        // With 12 words, ten are named and "…" follows, while the count still says 12.
        QStringList named = lines.otherMeaning.first(std::min(namedAtMost, lines.otherMeaning.size()));
        if (lines.otherMeaning.size() > namedAtMost)
            named << QStringLiteral("…");
        // The words go in last, so a "%1" inside one stays plain text.
        parts << QStringLiteral("意味の違う語 %1 語：%2").arg(lines.otherMeaning.size()).arg(named.join(u", "));
    }
    return text + u'（' + parts.join(QString()) + u'）';
}
