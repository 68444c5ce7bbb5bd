/*
 * Keeps lines as a few newline-terminated texts, each with its own line count, and hands them back
 * joined, as a list or as views. The counts decide what is a line: characters after a text's last
 * counted line are stored with it but left out of these results. m_lineCount is the running sum of
 * the counts, and the results are reserved from it.
 */
#include "formats/linetexts.h"

#include <algorithm>

namespace {

// The lines first to first + count - 1 of lines as one text, each followed by "\n".
QString textOf(const QStringList& lines, qsizetype first, qsizetype count)
{
    qsizetype size = 0;
    for (qsizetype i = first; i < first + count; ++i)
        size += lines[i].size() + 1;
    QString text;
    text.reserve(size);
    for (qsizetype i = first; i < first + count; ++i) {
        text += lines[i];
        text += QLatin1Char('\n');
    }
    return text;
}

// The offset in text just after its first count lines, each followed by "\n" (the
// text's size when it holds fewer).
qsizetype endOfLines(QStringView text, qsizetype count)
{
    // For "a\nb\nrest" and a count of 2, end goes from 0 to 2 to 4, where "rest" begins.
    qsizetype end = 0;
    for (; count > 0; --count) {
        const qsizetype at = text.indexOf(u'\n', end);
        if (at < 0)
            return text.size();
        end = at + 1;
    }
    return end;
}

} // namespace

LineTexts::LineTexts(const QStringList& lines, qsizetype perText)
{
    // A perText of 0 or less puts the whole list in one text. For an empty list step is then 0,
    // but the loop never starts.
    const qsizetype step = perText > 0 ? perText : lines.size();
    for (qsizetype first = 0; first < lines.size(); first += step) {
        const qsizetype count = std::min(step, lines.size() - first);
        append(textOf(lines, first, count), count);
    }
}

void LineTexts::append(QString text, qsizetype lineCount)
{
    if (lineCount <= 0)
        return;
    m_texts.push_back({std::move(text), lineCount});
    m_lineCount += lineCount;
}

void LineTexts::append(const LineTexts& other)
{
    m_texts.insert(m_texts.end(), other.m_texts.cbegin(), other.m_texts.cend());
    m_lineCount += other.m_lineCount;
}

LineTexts LineTexts::textAt(qsizetype index) const
{
    // The index is not checked: it must be from 0 to textCount() - 1.
    const Text& text = m_texts[size_t(index)];
    LineTexts lines;
    lines.append(text.characters, text.lineCount);
    return lines;
}

QString LineTexts::joined() const
{
    if (m_texts.size() == 1) {
        const Text& text = m_texts.front();
        const qsizetype end = endOfLines(text.characters, text.lineCount);
        // Returning the QString itself shares its data; only a text with something after its lines
        // is copied, up to end.
        return end == text.characters.size() ? text.characters : text.characters.first(end);
    }
    qsizetype size = 0;
    for (const Text& text : m_texts)
        size += endOfLines(text.characters, text.lineCount);
    QString result;
    result.reserve(size);
    // Each text is cut before it is added, or its leftover would run into the next text's first
    // line: "a\nx" with one line and then "b\n" give "a\nb\n".
    for (const Text& text : m_texts)
        result += QStringView(text.characters).first(endOfLines(text.characters, text.lineCount));
    return result;
}

QStringList LineTexts::toStringList() const
{
    QStringList lines;
    lines.reserve(m_lineCount);
    forEachLine([&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

std::vector<QStringView> LineTexts::views() const
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(m_lineCount));
    forEachLine([&lines](QStringView line) {
        // The view points at the characters owned by m_texts, not at a copy.
        lines.push_back(line);
        return true;
    });
    return lines;
}
