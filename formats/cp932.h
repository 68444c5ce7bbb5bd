#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 at the file boundary and wherever a rule counts bytes.
// Conversion goes through glibc iconv ("CP932", Microsoft's table): the tables
// are built from it once, then every conversion is a plain loop over them.
// Only characters that survive the way there and back count as encodable, so
// the one-way mappings of the table (U+00A5 to 0x5C, U+301C to 0x8160) never
// turn one character into another.
class Cp932
{
public:
    // The CP932 bytes of text; a character CP932 cannot hold becomes '?'.
    static QByteArray encode(QStringView text);
    // Text from CP932 bytes; a byte sequence that is no CP932 character becomes
    // U+FFFD and never swallows a following CR or LF.
    static QString decode(QByteArrayView bytes);
    // Whether CP932 holds the character (a code point, surrogate pairs joined).
    static bool canEncode(char32_t codePoint);
    // The line's sort key: its CP932 bytes, with each character CP932 cannot hold
    // written as 0xFF followed by its code point in four big-endian bytes. A
    // character the table maps one way (U+301C, U+2014, U+2212, U+00A5, U+2016,
    // U+00A2, U+00A3, U+00AC, U+203E) takes the code it is mapped to, so that it
    // sorts with the character of that code (〜 with ～); encode() still gives '?'
    // for it, and the word book keeps the character itself.
    static QByteArray sortKey(QStringView line);
    // Number of CP932 bytes of text (a character CP932 cannot hold counts as one '?').
    static qsizetype byteLength(QStringView text);

    // The CP932 code of one UTF-16 unit: below 0x100 a single byte, otherwise
    // lead byte * 256 + trail byte; noCode when CP932 cannot hold it (surrogates
    // included).
    static constexpr quint16 noCode = 0xFFFF;
    static quint16 codeOf(char16_t unit);
    // The codes of all 65,536 units (codeTable()[unit] == codeOf(unit)), for loops
    // over long texts that should not look the table up anew for each unit.
    static const quint16* codeTable();
    // The same for the sort key: codeTable() with the one-way mappings added.
    static const quint16* sortCodeTable();
    // Whether byte begins a two-byte character (0x81-0x9F, 0xE0-0xFC).
    static constexpr bool isLeadByte(quint8 byte)
    {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
};

// The longest start of text that takes at most maxBytes CP932 bytes, counted as
// Cp932::byteLength counts them. The cut falls between characters: a CP932
// two-byte character is kept or left out whole, and so is a surrogate pair (one
// character CP932 cannot hold, one '?' byte); a lone surrogate is a character of
// its own. A text that fits is returned as it is.
QString cutToCp932Bytes(const QString& text, int maxBytes);
