#include "store/rtf.h"

#include "store/cp932.h"

bool isRtf(QByteArrayView data)
{
    return data.startsWith(QByteArrayView("{\\rtf"));
}

QStringList readPlainText(QByteArrayView data)
{
    // The decoder never joins a CR or LF to a damaged byte before it, so the
    // line ends can be found in the decoded text.
    return splitPlainLines(Cp932::decode(data));
}

QStringList splitPlainLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}
