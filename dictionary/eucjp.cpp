#include "dictionary/eucjp.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {
constexpr char16_t replacementCharacter = 0xFFFD;

const char* utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}
}

QString decodeEucJp(QByteArrayView bytes)
{
    QString text;
    if (bytes.isEmpty())
        return text;
    // No character takes fewer UTF-16 units than bytes: the text fits in as many units.
    text.resize(bytes.size());
    iconv_t converter = iconv_open(utf16Name(), "EUC-JP");
    if (converter == iconv_t(-1)) {
        // Without glibc's converters only ASCII is read.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = quint8(bytes[i]) < 0x80 ? QChar(char16_t(quint8(bytes[i]))) : QChar(replacementCharacter);
        return text;
    }
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = size_t(text.size()) * 2;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG || outLeft < 2)
            break;
        // A byte that starts no character (EILSEQ), or a character cut off by the
        // end (EINVAL): one stand-in, and on after that byte.
        *reinterpret_cast<char16_t*>(out) = replacementCharacter;
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    text.truncate(qsizetype(reinterpret_cast<QChar*>(out) - text.data()));
    return text;
}
