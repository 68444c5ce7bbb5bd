/*
 * Cuts a line at its first separator: "snake_case_ヘビ" gives "snake".
 */
#include "speech/spokentext.h"

QString englishHalfOf(QStringView line)
{
    const qsizetype separator = line.indexOf(u'_');
    if (separator < 0)
        return {};
    return line.first(separator).trimmed().toString();
}
