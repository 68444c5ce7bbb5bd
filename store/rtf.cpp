#include "store/rtf.h"

#include "store/cp932.h"

#include <QStringDecoder>

bool isRtf(QByteArrayView data)
{
    return data.startsWith(QByteArrayView("{\\rtf"));
}

namespace {

QString decodeWith(QStringDecoder::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(data);
}

// Whether data is valid UTF-8 (no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF, no sequence cut off at the end) holding at
// least one character beyond ASCII.
bool isMultiByteUtf8(QByteArrayView data)
{
    const auto* bytes = reinterpret_cast<const quint8*>(data.data());
    const qsizetype size = data.size();
    bool multiByte = false;
    for (qsizetype i = 0; i < size;) {
        const quint8 lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        quint8 low = 0x80;  // the range of the second byte, narrowed where the
        quint8 high = 0xBF; // lead byte would allow an overlong form or a surrogate
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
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
    if (isMultiByteUtf8(data))
        return decodeWith(QStringDecoder::Utf8, data);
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
