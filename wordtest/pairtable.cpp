#include "wordtest/pairtable.h"

#include "formats/cp932.h"
#include "wordbook/entrysplit.h"
#include "wordbook/wordbookdocument.h"
#include "wordtest/wordtest.h"

WordPair PairTable::pair(int index) const
{
    const Line& line = m_lines.at(std::size_t(index));
    const EntrySplit split = splitEntry(QStringView(m_texts[std::size_t(line.text)]).sliced(line.start, line.length));
    return {split.english, cutToCp932Bytes(split.japanese, japaneseHalfMaxBytes)};
}

std::pair<QStringView, QStringView> PairTable::pairView(int index) const
{
    const Line& line = m_lines.at(std::size_t(index));
    const QStringView text = QStringView(m_texts[std::size_t(line.text)]).sliced(line.start, line.length);
    const qsizetype separator = text.indexOf(QLatin1Char('_'));
    const QStringView english = text.first(separator);
    QStringView japanese = text.sliced(separator + 1);
    // No character takes more than two bytes per UTF-16 unit: a short half needs no cut.
    if (japanese.size() * 2 > japaneseHalfMaxBytes)
        japanese.truncate(cutToCp932Bytes(japanese.toString(), japaneseHalfMaxBytes).size());
    return {english, japanese};
}

void PairTable::clear()
{
    m_texts.clear();
    m_lines.clear();
}

void PairTable::appendEntryLines(const QString& text)
{
    const int textIndex = int(m_texts.size());
    const QStringView view(text);
    bool kept = false;
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = view.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = view.size();
        if (view.sliced(start, end - start).contains(QLatin1Char('_'))) {
            m_lines.push_back({textIndex, start, end - start});
            kept = true;
        }
        start = end + 1;
    }
    if (kept)
        m_texts.push_back(text);
}

void PairTable::append(const WordPair& pair)
{
    appendEntryLines(pair.english + QLatin1Char('_') + pair.japanese);
}

void makePairTable(WordTest& test, const QStringList& lines)
{
    PairTable pairs;
    for (const QString& line : lines)
        pairs.appendEntryLines(line);
    test.setPairs(std::move(pairs));
}

void makePairTable(WordTest& test, const WordBookDocument& wordBook)
{
    test.setPairs(pairTableOf(wordBook));
}

PairTable pairTableOf(const WordBookDocument& wordBook)
{
    // The lines as the document's mirror holds them, a thousand to a text, each
    // followed by "\n": the texts are shared, nothing is copied or split until a pair
    // is asked for. What the last text holds after its lines is the editor's empty
    // last block, which holds no "_".
    PairTable pairs;
    wordBook.snapshot().forEachText([&pairs](const QString& text, qsizetype) { pairs.appendEntryLines(text); });
    return pairs;
}
