#include "formats/plaintext.h"

#include "formats/cp932.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

QString decodeWith(QStringDecoder::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(data);
}

// Whether data holds a byte beyond ASCII.
bool hasNonAscii(QByteArrayView data)
{
    return std::any_of(data.begin(), data.end(), [](char byte) { return quint8(byte) >= 0x80; });
}

} // namespace

QString decodePlainText(QByteArrayView data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringDecoder::Utf8, data.sliced(3));
    if (data.startsWith("\xFF\xFE"))
        return decodeWith(QStringDecoder::Utf16LE, data.sliced(2));
    if (data.startsWith("\xFE\xFF"))
        return decodeWith(QStringDecoder::Utf16BE, data.sliced(2));
    // Without a mark: valid UTF-8 holding a character beyond ASCII is UTF-8. Qt's
    // decoder refuses stray continuation bytes, overlong forms, surrogates, code
    // points beyond U+10FFFF and a sequence cut off at the end.
    if (hasNonAscii(data)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(data);
        if (!utf8.hasError())
            return text;
    }
    return Cp932::decode(data);
}

QStringList readPlainText(QByteArrayView data)
{
    // No decoder joins a CR or LF to a damaged byte before it, so the line ends
    // can be found in the decoded text.
    return splitPlainLines(decodePlainText(data));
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
