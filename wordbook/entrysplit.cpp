/*
 * Cuts a line at its first "_": "a_b_c" gives "a" and "b_c"; without one, both texts stay empty.
 */
#include "wordbook/entrysplit.h"

EntrySplit splitEntry(QStringView line)
{
    EntrySplit split;
    const qsizetype separator = line.indexOf(QLatin1Char('_'));
    if (separator < 0)
        return split;
    split.isEntry = true;
    split.english = line.left(separator).toString();
    split.japanese = line.mid(separator + 1).toString();
    return split;
}
