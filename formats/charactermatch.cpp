#include "formats/charactermatch.h"

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

namespace {
constexpr char32_t ideographicSpace = 0x3000;

// The width forms: the block U+FF00 to U+FFEF, whose mapping is read from the
// character data once. Each entry: the character it stands for (itself when none),
// and whether it is a wide form.
struct WidthForm
{
    char32_t plain;
    bool wide;
};

const WidthForm& widthForm(char32_t c)
{
    static const std::vector<WidthForm> forms = [] {
        std::vector<WidthForm> table(0xF0);
        for (char32_t form = 0xFF00; form <= 0xFFEF; ++form) {
            const QChar::Decomposition tag = QChar::decompositionTag(form);
            const QList<uint> one = QString(QChar::decomposition(form)).toUcs4();
            const bool mapped = (tag == QChar::Wide || tag == QChar::Narrow) && one.size() == 1;
            table[form - 0xFF00] = {mapped ? char32_t(one.front()) : form, mapped && tag == QChar::Wide};
        }
        return table;
    }();
    return forms[c - 0xFF00];
}

bool inFormBlock(char32_t c)
{
    return c >= 0xFF00 && c <= 0xFFEF;
}
}

char32_t sameInCp932(char32_t c)
{
    switch (c) {
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00A5: return 0x005C;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;
    case 0x2016: return 0x2225;
    case 0x203E: return 0x007E;
    case 0x2212: return 0xFF0D;
    case 0x301C: return 0xFF5E;
    default: return c;
    }
}

char32_t widthFolded(char32_t c)
{
    if (c == ideographicSpace)
        return U' ';
    return inFormBlock(c) ? widthForm(c).plain : c;
}

bool isWideForm(char32_t c)
{
    return c == ideographicSpace || (inFormBlock(c) && widthForm(c).wide);
}

bool isNarrowForm(char32_t c)
{
    return inFormBlock(c) && !widthForm(c).wide && widthForm(c).plain != c;
}
