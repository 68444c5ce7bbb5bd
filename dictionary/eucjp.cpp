#include "dictionary/eucjp.h"

#include <QSysInfo>

#include <array>
#include <iconv.h>
#include <memory>

namespace {
constexpr char16_t replacementCharacter = 0xFFFD;

const char* utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

struct IconvCloser
{
    void operator()(void* converter) const { iconv_close(iconv_t(converter)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openDecoder()
{
    iconv_t converter = iconv_open(utf16Name(), "EUC-JP");
    return Converter(converter == iconv_t(-1) ? nullptr : converter);
}

// One character through iconv: its UTF-16 units in out (at most two); the count, 0
// when the bytes are no character.
int decodeOne(iconv_t converter, const char* bytes, size_t size, char16_t* out)
{
    char* in = const_cast<char*>(bytes);
    char* to = reinterpret_cast<char*>(out);
    size_t inLeft = size;
    size_t outLeft = 4;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &to, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    return int(4 - outLeft) / 2;
}

// The characters of the two-byte codes (JIS X 0208, 0xA1-0xFE twice) and of the
// half-width katakana (0x8E, 0xA1-0xDF), read from iconv once; the rare three-byte
// codes of JIS X 0212 (0x8F) go through iconv one by one.
struct Tables
{
    std::array<std::array<char16_t, 94>, 94> twoByte{};
    std::array<char16_t, 63> halfWidth{};
    bool withIconv = false;

    Tables()
    {
        Converter converter = openDecoder();
        if (!converter) {
            for (auto& row : twoByte)
                row.fill(replacementCharacter);
            halfWidth.fill(replacementCharacter);
            return;
        }
        withIconv = true;
        char16_t out[2];
        for (int lead = 0; lead < 94; ++lead) {
            for (int trail = 0; trail < 94; ++trail) {
                const char bytes[2] = {char(0xA1 + lead), char(0xA1 + trail)};
                twoByte[size_t(lead)][size_t(trail)] =
                    decodeOne(iconv_t(converter.get()), bytes, 2, out) == 1 ? out[0] : replacementCharacter;
            }
        }
        for (int code = 0; code < 63; ++code) {
            const char bytes[2] = {char(0x8E), char(0xA1 + code)};
            halfWidth[size_t(code)] = decodeOne(iconv_t(converter.get()), bytes, 2, out) == 1 ? out[0] : replacementCharacter;
        }
    }
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

bool isHigh(quint8 byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}
}

QString decodeEucJp(QByteArrayView bytes)
{
    const Tables& table = tables();
    // No character takes more UTF-16 units than bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    Converter rare;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const quint8 byte = quint8(bytes[i]);
        if (byte < 0x80) {
            *out++ = byte;
            ++i;
            continue;
        }
        if (isHigh(byte) && i + 1 < size && isHigh(quint8(bytes[i + 1]))) {
            *out++ = table.twoByte[byte - 0xA1][quint8(bytes[i + 1]) - 0xA1];
            i += 2;
            continue;
        }
        if (byte == 0x8E && i + 1 < size && quint8(bytes[i + 1]) >= 0xA1 && quint8(bytes[i + 1]) <= 0xDF) {
            *out++ = table.halfWidth[quint8(bytes[i + 1]) - 0xA1];
            i += 2;
            continue;
        }
        if (byte == 0x8F && table.withIconv && i + 2 < size && isHigh(quint8(bytes[i + 1])) && isHigh(quint8(bytes[i + 2]))) {
            if (!rare)
                rare = openDecoder();
            char16_t units[2];
            const int count = rare ? decodeOne(iconv_t(rare.get()), bytes.data() + i, 3, units) : 0;
            // Three bytes give at most two units.
            for (int unit = 0; unit < count; ++unit)
                *out++ = units[unit];
            if (count == 0)
                *out++ = replacementCharacter;
            i += 3;
            continue;
        }
        // A byte that starts no character, or a character cut off by the end: one
        // stand-in, and on after that byte.
        *out++ = replacementCharacter;
        ++i;
    }
    text.truncate(qsizetype(out - begin));
    return text;
}
