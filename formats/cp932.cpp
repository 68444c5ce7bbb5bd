#include "formats/cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

constexpr bool isTrailByte(quint8 byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Index of a lead byte among the 60 lead bytes.
constexpr int leadIndex(quint8 lead)
{
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F;
}

struct Tables
{
    // Character of each single byte; replacementCharacter where the byte is a
    // lead byte or no character.
    std::array<char16_t, 256> singleByte{};
    // Character of each lead/trail pair; replacementCharacter for none.
    std::array<std::array<char16_t, 256>, 60> pair{};
    // CP932 code of each UTF-16 unit (Cp932::codeOf).
    std::array<quint16, 0x10000> code{};
    // The code in a sort key (Cp932::sortCodeTable): code, and for the characters
    // iconv maps one way only the code they are mapped to.
    std::array<quint16, 0x10000> sortCode{};

    Tables();
};

// One character through iconv; 0 when iconv has no character for the bytes.
char16_t decodeWithIconv(iconv_t converter, const char* bytes, size_t size)
{
    char in[2] = {bytes[0], size > 1 ? bytes[1] : '\0'};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = size;
    size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    if (sizeof out - outLeft != 2)
        return 0;
    return char16_t(quint8(out[0]) | quint8(out[1]) << 8);
}

// The bytes iconv gives for one UTF-16 unit, as a code; Cp932::noCode for none.
quint16 encodeWithIconv(iconv_t converter, char16_t unit)
{
    char in[2] = {char(unit & 0xFF), char(unit >> 8)};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 2;
    size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1) || inLeft != 0)
        return Cp932::noCode;
    const size_t written = sizeof out - outLeft;
    if (written == 1)
        return quint8(out[0]);
    if (written == 2)
        return quint16(quint8(out[0]) << 8 | quint8(out[1]));
    return Cp932::noCode;
}

struct IconvCloser
{
    void operator()(void* converter) const { iconv_close(iconv_t(converter)); }
};

Tables::Tables()
{
    singleByte.fill(replacementCharacter);
    for (auto& row : pair)
        row.fill(replacementCharacter);
    code.fill(Cp932::noCode);

    std::unique_ptr<void, IconvCloser> decoder(iconv_open("UTF-16LE", "CP932"));
    std::unique_ptr<void, IconvCloser> encoder(iconv_open("CP932", "UTF-16LE"));
    if (decoder.get() == iconv_t(-1) || encoder.get() == iconv_t(-1)) {
        // Without the glibc converter only ASCII is known; this never happens on
        // a system with glibc's gconv modules installed.
        for (int byte = 0; byte < 0x80; ++byte) {
            singleByte[byte] = char16_t(byte);
            code[byte] = quint16(byte);
        }
        sortCode = code;
        return;
    }

    // A character may have several byte sequences (NEC and IBM extensions);
    // the encoder picks the one iconv picks, provided it decodes back.
    auto remember = [&](char16_t character) {
        if (character == 0 || code[character] != Cp932::noCode)
            return;
        const quint16 encoded = encodeWithIconv(iconv_t(encoder.get()), character);
        if (encoded == Cp932::noCode)
            return;
        const char16_t back = encoded < 0x100
            ? singleByte[encoded]
            : (Cp932::isLeadByte(quint8(encoded >> 8)) ? pair[leadIndex(quint8(encoded >> 8))][encoded & 0xFF]
                                                       : replacementCharacter);
        if (back == character)
            code[character] = encoded;
    };

    singleByte[0] = 0;
    code[0] = 0;
    for (int byte = 1; byte < 256; ++byte) {
        if (Cp932::isLeadByte(quint8(byte)))
            continue;
        const char in = char(byte);
        if (const char16_t character = decodeWithIconv(iconv_t(decoder.get()), &in, 1))
            singleByte[byte] = character;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!Cp932::isLeadByte(quint8(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrailByte(quint8(trail)))
                continue;
            const char in[2] = {char(lead), char(trail)};
            if (const char16_t character = decodeWithIconv(iconv_t(decoder.get()), in, 2))
                pair[leadIndex(quint8(lead))][trail] = character;
        }
    }
    for (int byte = 1; byte < 256; ++byte) {
        if (singleByte[byte] != replacementCharacter)
            remember(singleByte[byte]);
    }
    for (const auto& row : pair) {
        for (char16_t character : row) {
            if (character != replacementCharacter && !(character >= 0xD800 && character <= 0xDFFF))
                remember(character);
        }
    }

    // The one-way mappings (U+301C to 0x8160, U+00A5 to 0x5C, ...): iconv gives
    // them a code that decodes to another character. Asked of every unit no code
    // was found for, so the key follows iconv's table, whatever it holds.
    sortCode = code;
    for (char32_t unit = 1; unit < 0x10000; ++unit) {
        if (code[unit] != Cp932::noCode || (unit >= 0xD800 && unit <= 0xDFFF))
            continue;
        sortCode[unit] = encodeWithIconv(iconv_t(encoder.get()), char16_t(unit));
    }
}

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

enum class Unencodable { QuestionMark, SortKey };

// The CP932 bytes of text, written through a pointer into a buffer sized for
// the common case (two bytes a unit) and grown only for the five bytes of an
// unencodable character in a sort key. A surrogate pair is one character; a
// lone surrogate is its own code point.
QByteArray encodeText(QStringView text, Unencodable unencodable)
{
    const auto& code = unencodable == Unencodable::SortKey ? tables().sortCode : tables().code;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    QByteArray bytes(size * 2, Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        const quint16 value = code[unit];
        if (value != Cp932::noCode) {
            if (value >= 0x100)
                out[written++] = char(value >> 8);
            out[written++] = char(value & 0xFF);
            continue;
        }
        char32_t codePoint = unit;
        if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(units[i + 1])) {
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (unencodable == Unencodable::QuestionMark) {
            out[written++] = '?';
            continue;
        }
        const qsizetype needed = written + 5 + (size - i - 1) * 2;
        if (needed > bytes.size()) {
            bytes.resize(needed + size);
            out = bytes.data();
        }
        out[written++] = char(0xFF);
        out[written++] = char(codePoint >> 24);
        out[written++] = char((codePoint >> 16) & 0xFF);
        out[written++] = char((codePoint >> 8) & 0xFF);
        out[written++] = char(codePoint & 0xFF);
    }
    bytes.truncate(written);
    return bytes;
}

} // namespace

quint16 Cp932::codeOf(char16_t unit)
{
    return tables().code[unit];
}

const quint16* Cp932::codeTable()
{
    return tables().code.data();
}

const quint16* Cp932::sortCodeTable()
{
    return tables().sortCode.data();
}

QByteArray Cp932::encode(QStringView text)
{
    return encodeText(text, Unencodable::QuestionMark);
}

QString Cp932::decode(QByteArrayView bytes)
{
    const Tables& t = tables();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype written = 0;
    const auto* data = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 byte = data[i];
        if (!isLeadByte(byte)) {
            out[written++] = t.singleByte[byte];
            continue;
        }
        if (i + 1 < size && isTrailByte(data[i + 1])) {
            const char16_t character = t.pair[leadIndex(byte)][data[i + 1]];
            out[written++] = character;
            // An undefined pair whose second byte is ASCII gives that byte back
            // to the text, so that a damaged lead byte costs only itself.
            if (character != replacementCharacter || data[i + 1] >= 0x80)
                ++i;
            continue;
        }
        out[written++] = replacementCharacter;
    }
    text.truncate(written);
    return text;
}

bool Cp932::canEncode(char32_t codePoint)
{
    return codePoint < 0x10000 && tables().code[codePoint] != noCode;
}

QByteArray Cp932::sortKey(QStringView line)
{
    return encodeText(line, Unencodable::SortKey);
}

qsizetype Cp932::byteLength(QStringView text)
{
    const auto& code = tables().code;
    qsizetype length = 0;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const quint16 value = code[units[i]];
        if (value == Cp932::noCode && isHighSurrogate(units[i]) && i + 1 < size && isLowSurrogate(units[i + 1]))
            ++i;
        length += value != Cp932::noCode && value >= 0x100 ? 2 : 1;
    }
    return length;
}

QString cutToCp932Bytes(const QString& text, int maxBytes)
{
    // No character takes more than two bytes per UTF-16 unit, so a short text fits
    // without a look at its characters: the common case of the pair table.
    if (text.size() * 2 <= maxBytes)
        return text;
    const quint16* code = Cp932::codeTable();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < size) {
        const char16_t unit = units[end];
        const bool pair = isHighSurrogate(unit) && end + 1 < size && isLowSurrogate(units[end + 1]);
        const quint16 value = code[unit];  // noCode for every surrogate
        const qsizetype characterBytes = value != Cp932::noCode && value >= 0x100 ? 2 : 1;
        if (bytes + characterBytes > maxBytes)
            break;
        bytes += characterBytes;
        end += pair ? 2 : 1;
    }
    return end == size ? text : text.left(end);
}
