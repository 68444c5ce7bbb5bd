#pragma once

#include "formats/rtfwriter.h"

#include <QByteArray>
#include <QStringList>

// Large word books for the tests of what happens to many lines.

// The entries "w<first>_語" to "w<first + count - 1>_語", in that order.
inline QStringList numberedWordBook(int count, int first = 0)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = first; i < first + count; ++i)
        lines << QStringLiteral("w%1_語").arg(i);
    return lines;
}

// The RTF of lines as another writer has it: the same lines, read back, but not the
// bytes the program's save writes (another font family).
inline QByteArray otherWritersRtf(const QStringList& lines)
{
    QByteArray rtf = writeRtf(lines);
    rtf.replace("\\fnil", "\\froman");
    return rtf;
}
