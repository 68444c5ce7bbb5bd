#include "store/rtf.h"

#include "store/cp932.h"

namespace {

const char hexDigits[] = "0123456789abcdef";

// Byte 0x93 becomes the four characters \'93, digits in lower case.
void appendHexByte(QByteArray& out, quint8 byte)
{
    const char escape[4] = {'\\', '\'', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
    out.append(escape, 4);
}

// \uN with N the signed 16-bit value of the unit, then the '?' fallback.
void appendUnicodeUnit(QByteArray& out, char16_t unit)
{
    out.append("\\u");
    out.append(QByteArray::number(int(qint16(unit))));
    out.append('?');
}

void appendLine(QByteArray& out, QStringView line)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        const quint16 code = Cp932::codeOf(unit);
        if (code == Cp932::noCode) {
            // A surrogate pair is written as its two units.
            appendUnicodeUnit(out, unit);
        } else if (code >= 0x100) {
            // Both bytes escaped: trail bytes include \ { } and letters.
            appendHexByte(out, quint8(code >> 8));
            appendHexByte(out, quint8(code & 0xFF));
        } else if (code == '\t') {
            // The space ends the control word; without it a letter that follows would join the
            // name.
            out.append("\\tab ");
        } else if (code == '\\' || code == '{' || code == '}') {
            out.append('\\');
            out.append(char(code));
        } else if (code < 0x20 || code >= 0x7F) {
            appendHexByte(out, quint8(code));
        } else {
            out.append(char(code));
        }
    }
}

} // namespace

QByteArray writeRtf(const QStringList& lines)
{
    qsizetype estimate = 256;
    for (const QString& line : lines)
        estimate += line.size() * 8 + 6;

    QByteArray out;
    out.reserve(estimate);
    out.append("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ");
    for (char byte : Cp932::encode(u"ＭＳ ゴシック"))
        appendHexByte(out, quint8(byte));
    out.append(";}}\r\n\\uc1\\pard\\f0\r\n");
    for (const QString& line : lines) {
        appendLine(out, line);
        out.append("\\par\r\n");
    }
    out.append('}');
    return out;
}
