#include "formats/rtfwriter.h"

#include "formats/cp932.h"

#include <algorithm>
#include <cstring>

namespace {

const char hexDigits[] = "0123456789abcdef";

// The most one UTF-16 unit can take: "\u-32768?" is 9 bytes, a two-byte character
// 8 ("\'hh\'hh"), a tab 5 ("\tab ").
constexpr qsizetype maxBytesPerUnit = 9;
constexpr char paragraphEnd[] = "\\par\r\n";
constexpr qsizetype paragraphEndSize = sizeof paragraphEnd - 1;

char* putHexByte(char* out, quint8 byte)
{
    out[0] = '\\';
    out[1] = '\'';
    out[2] = hexDigits[byte >> 4];
    out[3] = hexDigits[byte & 0xF];
    return out + 4;
}

// \uN with N the signed 16-bit value of the unit, then the '?' fallback.
char* putUnicodeUnit(char* out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    int value = qint16(unit);
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[5];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    *out++ = '?';
    return out;
}

// Writes one line's RTF text at out, which has room for maxBytesPerUnit bytes a unit.
char* putLine(char* out, QStringView line, const quint16* codes)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        const quint16 code = codes[unit];
        if (code == Cp932::noCode) {
            // A surrogate pair is written as its two units.
            out = putUnicodeUnit(out, unit);
        } else if (code >= 0x100) {
            // Both bytes escaped: trail bytes include \ { } and letters.
            out = putHexByte(out, quint8(code >> 8));
            out = putHexByte(out, quint8(code & 0xFF));
        } else if (code == '\t') {
            std::memcpy(out, "\\tab ", 5);
            out += 5;
        } else if (code == '\\' || code == '{' || code == '}') {
            *out++ = '\\';
            *out++ = char(code);
        } else if (code < 0x20 || code >= 0x7F) {
            out = putHexByte(out, quint8(code));
        } else {
            *out++ = char(code);
        }
    }
    return out;
}

QByteArray documentHeader()
{
    QByteArray header = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ";
    for (char byte : Cp932::encode(u"ＭＳ ゴシック")) {
        char escape[4];
        putHexByte(escape, quint8(byte));
        header.append(escape, 4);
    }
    header.append(";}}\r\n\\uc1\\pard\\f0\r\n");
    return header;
}

// The size of the pieces writeRtf hands out: large enough that each costs little,
// small enough to stay in the cache and never to be a second copy of the word book.
constexpr qsizetype pieceSize = qsizetype(1) << 20;

} // namespace

namespace {

// Writes the document of the lines that forEachLine hands, one QStringView at a time,
// to a function that gives whether to go on.
template<typename ForEachLine>
void writeLines(ForEachLine forEachLine, const std::function<bool(QByteArrayView piece)>& put)
{
    const QByteArray header = documentHeader();
    // Filled through a pointer, each line at once where the rest of the piece has room
    // for its worst case; a line longer than a piece gets a buffer that holds it.
    QByteArray buffer(std::max(pieceSize, header.size() + 1), Qt::Uninitialized);
    std::memcpy(buffer.data(), header.constData(), size_t(header.size()));
    char* end = buffer.data() + header.size();
    const quint16* codes = Cp932::codeTable();
    bool goOn = true;
    forEachLine([&](QStringView line) {
        const qsizetype room = line.size() * maxBytesPerUnit + paragraphEndSize + 1;  // + the final '}'
        if (room > buffer.size() - (end - buffer.constData())) {
            goOn = put(QByteArrayView(buffer.constData(), end - buffer.constData()));
            if (!goOn)
                return false;
            if (room > buffer.size())
                buffer = QByteArray(room, Qt::Uninitialized);
            end = buffer.data();
        }
        end = putLine(end, line, codes);
        std::memcpy(end, paragraphEnd, paragraphEndSize);
        end += paragraphEndSize;
        return true;
    });
    if (!goOn)
        return;
    *end++ = '}';
    put(QByteArrayView(buffer.constData(), end - buffer.constData()));
}

} // namespace

void writeRtf(LineRange lines, const std::function<bool(QByteArrayView piece)>& put)
{
    writeLines([&lines](const auto& write) { lines.forEachLine(write); }, put);
}

QByteArray writeRtf(LineRange lines)
{
    QByteArray document;
    writeRtf(lines, [&document](QByteArrayView piece) {
        document.append(piece);
        return true;
    });
    return document;
}

namespace {
// Whether the document that write hands out in pieces is exactly data.
template<typename WriteDocument>
bool isDocument(WriteDocument write, QByteArrayView data)
{
    qsizetype compared = 0;
    bool same = true;
    write([&](QByteArrayView piece) {
        same = piece.size() <= data.size() - compared && piece == data.sliced(compared, piece.size());
        compared += piece.size();
        return same;
    });
    return same && compared == data.size();
}
} // namespace

bool isWrittenAs(LineRange lines, QByteArrayView data)
{
    return isDocument([&](const auto& put) { writeRtf(lines, put); }, data);
}
