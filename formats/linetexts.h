#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <vector>

// Lines held in a few large texts, each text holding whole lines, each line followed by
// "\n": the word book's lines on their way from the file to the editor, the editor's
// lines taken at once (the line mirror's chunks), and what the writers write. A copy
// shares the texts (Qt's implicitly shared strings), so lines are taken in one thread
// and read in another without a copy of their characters.
class LineTexts
{
public:
    LineTexts() = default;
    // The lines of a list (no line holding a line break), perText of them to a text (the
    // last may hold fewer). Implicit: a short list of lines is taken wherever lines are.
    LineTexts(const QStringList& lines, qsizetype perText = 0);
    LineTexts(std::initializer_list<QString> lines) : LineTexts(QStringList(lines)) {}

    // Appends the first lineCount lines of text, each followed by "\n" in it; what text
    // holds after them is no line (a line mirror's last chunk ends with the editor's
    // empty last block). A text without lines is not kept.
    void append(QString text, qsizetype lineCount);
    // Appends the lines of other, sharing its texts.
    void append(const LineTexts& other);

    qsizetype lineCount() const { return m_lineCount; }
    bool isEmpty() const { return m_lineCount == 0; }
    // The texts, each as lines of its own, in order.
    qsizetype textCount() const { return qsizetype(m_texts.size()); }
    LineTexts textAt(qsizetype index) const;

    // The lines as one text, each followed by "\n": the text itself (shared) when one
    // text holds exactly the lines.
    QString joined() const;
    // The lines as a list: for tests and short lists only, a string a line.
    QStringList toStringList() const;
    // The lines as views into the texts, valid while these texts (or a copy) live: for
    // the sort and the merge, which need each line at hand.
    std::vector<QStringView> views() const;

    // Hands take each text (shared) and the number of lines it holds, in order; what a
    // text holds after its lines is handed too.
    template<typename Take>
    void forEachText(Take take) const
    {
        for (const Text& text : m_texts)
            take(text.characters, text.lineCount);
    }

    // Hands take each line in order, as a view, until take gives false; gives whether
    // every line was handed.
    template<typename Take>
    bool forEachLine(Take take) const
    {
        for (const Text& text : m_texts) {
            const QStringView characters = text.characters;
            qsizetype start = 0;
            for (qsizetype handed = 0; handed < text.lineCount; ++handed) {
                const qsizetype end = characters.indexOf(u'\n', start);
                if (end < 0)
                    break;
                if (!take(characters.sliced(start, end - start)))
                    return false;
                start = end + 1;
            }
        }
        return true;
    }

private:
    struct Text
    {
        QString characters;
        qsizetype lineCount = 0;
    };
    std::vector<Text> m_texts;
    qsizetype m_lineCount = 0;
};

// Lines to be read once, in order, without a copy: all the lines of a LineTexts, of a
// list (or a braced list of strings), or views into texts that live elsewhere in an
// order of their own (a sort's). What every writer takes; it points at the lines it is
// made from, so it is a parameter type only, never kept.
class LineRange
{
public:
    LineRange(const LineTexts& lines) : m_texts(&lines) {}
    LineRange(const QStringList& lines) : m_strings(lines.constData()), m_stringCount(lines.size()) {}
    // A braced list is held (its strings shared), as it lives no longer than the call.
    LineRange(std::initializer_list<QString> lines)
        : m_heldList(lines), m_strings(m_heldList.constData()), m_stringCount(m_heldList.size()) {}
    LineRange(const std::vector<QStringView>& lines) : m_views(&lines) {}

    // Hands take each line in order until take gives false; gives whether every line
    // was handed.
    template<typename Take>
    bool forEachLine(Take take) const
    {
        if (m_texts)
            return m_texts->forEachLine(take);
        if (m_views) {
            for (const QStringView line : *m_views) {
                if (!take(line))
                    return false;
            }
            return true;
        }
        for (qsizetype i = 0; i < m_stringCount; ++i) {
            if (!take(QStringView(m_strings[i])))
                return false;
        }
        return true;
    }

private:
    const LineTexts* m_texts = nullptr;
    QStringList m_heldList;
    const QString* m_strings = nullptr;
    qsizetype m_stringCount = 0;
    const std::vector<QStringView>* m_views = nullptr;
};
