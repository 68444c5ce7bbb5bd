#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Code page 932 at the file boundary and wherever a rule counts bytes.
// Conversion goes through glibc iconv ("CP932", Microsoft's table).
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
    // written as 0xFF followed by its code point in four big-endian bytes.
    static QByteArray sortKey(QStringView line);
    // Number of CP932 bytes of text (a character CP932 cannot hold counts as one '?').
    static qsizetype byteLength(QStringView text);
};
