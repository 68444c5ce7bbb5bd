#pragma once

// Small dictionary files made by the tests: EDICT text encoded as EUC-JP, and a
// dictd index with its data as plain text and as a dictzip made here with zlib.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <iconv.h>
#include <utility>
#include <vector>
#include <zlib.h>

inline QByteArray toEucJp(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 16, '\0');
    iconv_t converter = iconv_open("EUC-JP", "UTF-8");
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = size_t(utf8.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

inline QByteArray dictdNumber(quint64 value)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray digits;
    do {
        digits.prepend(alphabet[value % 64]);
        value /= 64;
    } while (value > 0);
    return digits;
}

struct DictdFixture
{
    QByteArray index;
    QByteArray data;
};

// The entries (headword, text) one after the other in the data, each listed in the
// index under its headword, in the given order.
inline DictdFixture makeDictd(const std::vector<std::pair<QString, QString>>& entries)
{
    DictdFixture fixture;
    for (const auto& [headword, text] : entries) {
        const QByteArray bytes = text.toUtf8();
        fixture.index += headword.toUtf8() + '\t' + dictdNumber(quint64(fixture.data.size())) + '\t'
            + dictdNumber(quint64(bytes.size())) + '\n';
        fixture.data += bytes;
    }
    return fixture;
}

// data as a dictzip: chunks of chunkSize bytes, each deflated with a full flush so
// that it inflates on its own, the chunk table in the gzip header's "RA" field.
inline QByteArray makeDictzip(const QByteArray& data, int chunkSize)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray body;
    std::vector<quint16> sizes;
    for (qsizetype at = 0; at < data.size(); at += chunkSize) {
        const qsizetype size = std::min<qsizetype>(chunkSize, data.size() - at);
        QByteArray out(int(deflateBound(&stream, uLong(size))) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + at));
        stream.avail_in = uInt(size);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, at + size >= data.size() ? Z_FINISH : Z_FULL_FLUSH);
        out.truncate(out.size() - qsizetype(stream.avail_out));
        sizes.push_back(quint16(out.size()));
        body += out;
    }
    deflateEnd(&stream);
    const auto le16 = [](QByteArray& to, int value) {
        to += char(value & 0xFF);
        to += char((value >> 8) & 0xFF);
    };
    QByteArray ra;
    le16(ra, 1);
    le16(ra, chunkSize);
    le16(ra, int(sizes.size()));
    for (quint16 size : sizes)
        le16(ra, size);
    QByteArray extra("RA");
    le16(extra, int(ra.size()));
    extra += ra;
    QByteArray file("\x1F\x8B\x08\x0C", 4);  // deflate; an extra field and a name
    file += QByteArray(4, '\0');              // time
    file += char(2);
    file += char(3);
    le16(file, int(extra.size()));
    file += extra;
    file += QByteArray("fixture.dict", 13);   // the name with its zero
    file += body;
    // gzip's trailer (CRC-32 and size) is never read by a look-up.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    for (int shift = 0; shift < 32; shift += 8)
        file += char((crc >> shift) & 0xFF);
    for (int shift = 0; shift < 32; shift += 8)
        file += char((quint32(data.size()) >> shift) & 0xFF);
    return file;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}
