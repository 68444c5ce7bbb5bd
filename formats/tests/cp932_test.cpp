/*
 * Checks the CP932 codec and cutToCp932Bytes, partly with tables of chosen characters and partly
 * with sweeps over the 16-bit units and the two-byte codes. Each parameterised suite runs one test
 * body over a table of case structs, so a new case is one more row in the table whose rule it
 * follows. The functions are also held against each other: decode undoes encode, byteLength agrees
 * with the size encode gives, and sortKey equals encode's bytes where the text is encodable. The
 * cut tests then rely on byteLength as their measure. No state is shared between the tests, so
 * their order doesn't matter.
 */
#include "formats/cp932.h"

#include <QList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Stops at the first NUL, as the QByteArray constructor does without a length. Expected values
// that contain zero bytes must therefore be built with an explicit size, as the "nul" row and the
// sort keys below are.
QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

// Text and bytes that must convert into each other exactly. A character that encodes to '?' or
// maps one way only would fail here and belongs in one of the later tables.
struct CodecCase
{
    // Becomes the end of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    QString text;
    QByteArray cp932;
};

class Cp932Codec : public testing::TestWithParam<CodecCase> {};

TEST_P(Cp932Codec, EncodesAndDecodesBack)
{
    // Compared as spaced hex so that a failure shows byte values rather than unprintable text.
    EXPECT_EQ(Cp932::encode(GetParam().text).toHex(' '), GetParam().cp932.toHex(' '));
    EXPECT_EQ(Cp932::decode(GetParam().cp932), GetParam().text);
    EXPECT_EQ(Cp932::byteLength(GetParam().text), GetParam().cp932.size());
}

// The trail rows hold characters whose second byte equals an ASCII character: ソ is 83 5C, ending
// in the byte of a backslash, and ボ is 83 7B, ending in that of '{'. Handling the bytes one at a
// time would break them.
INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Codec,
    testing::Values(
        CodecCase{"ascii", u"apple_pie \\~"_qs, bytes("apple_pie \\~")},
        CodecCase{"hiragana", u"りんご"_qs, bytes("\x82\xe8\x82\xf1\x82\xb2")},
        CodecCase{"trailBackslash", u"ソ表能"_qs, bytes("\x83\x5c\x95\x5c\x94\x5c")},
        CodecCase{"trailBraces", u"ボマ"_qs, bytes("\x83\x7b\x83\x7d")},
        CodecCase{"trailUnderscore", u"ダ雲"_qs, bytes("\x83\x5f\x89\x5f")},
        CodecCase{"halfWidthKatakana", u"ｱｲｳﾞ"_qs, bytes("\xb1\xb2\xb3\xde")},
        CodecCase{"necSpecial", u"①㈱≒"_qs, bytes("\x87\x40\x87\x8a\x81\xe0")},
        CodecCase{"ibmExtension", u"纊"_qs, bytes("\xfa\x5c")},
        CodecCase{"userDefined", QString(QChar(0xE000)), bytes("\xf0\x40")},
        CodecCase{"fullWidthTilde", u"～"_qs, bytes("\x81\x60")},
        CodecCase{"greek", u"Ω"_qs, bytes("\x83\xb6")},
        CodecCase{"nul", QString(QChar(0)), QByteArray(1, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnencodableCase
{
    const char* name;
    QString text;
    QByteArray encoded;
    // An unencodable character's key is FF followed by its code point in four bytes, highest
    // first: U+1F600 gives FF 00 01 F6 00. A surrogate pair makes one such group, and a lone
    // surrogate makes one from its own value.
    QByteArray sortKey;
};

class Cp932Unencodable : public testing::TestWithParam<UnencodableCase> {};

TEST_P(Cp932Unencodable, BecomesQuestionMarkAndSortsByCodePoint)
{
    EXPECT_EQ(Cp932::encode(GetParam().text), GetParam().encoded);
    EXPECT_EQ(Cp932::byteLength(GetParam().text), GetParam().encoded.size());
    EXPECT_EQ(Cp932::sortKey(GetParam().text).toHex(' '), GetParam().sortKey.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Unencodable,
    testing::Values(
        UnencodableCase{"accented", u"café"_qs, bytes("caf?"), QByteArray("caf\xff\0\0\0\xe9", 8)},
        UnencodableCase{"emojiIsOneCharacter", u"a😀b"_qs, bytes("a?b"), QByteArray("a\xff\0\x01\xf6\0b", 7)},
        UnencodableCase{"rareKanji", u"𠮷"_qs, bytes("?"), QByteArray("\xff\0\x02\x0b\xb7", 5)},
        UnencodableCase{"loneHighSurrogate", u"\xD83Dx"_qs, bytes("?x"),
                        QByteArray("\xff\0\0\xd8\x3dx", 6)},
        UnencodableCase{"loneLowSurrogate", QString(QChar(0xDE00)), bytes("?"), QByteArray("\xff\0\0\xde\0", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters the table maps one way only: encoding must not turn them into another
// character (\ or the full-width tilde), but in the sort key they take the code
// they are mapped to, so that 〜から sorts with ～から.
struct OneWayCase
{
    const char* name;
    char16_t character;
    // The bytes the character takes in a sort key: two for most rows, but one for the yen sign
    // (5C) and the overline (7E).
    QByteArray code;
    char16_t sameCode;  // the character that code decodes to
};

class Cp932OneWay : public testing::TestWithParam<OneWayCase> {};

TEST_P(Cp932OneWay, IsNoCp932CharacterButSortsByItsCode)
{
    const OneWayCase& c = GetParam();
    const QString text = QString(QChar(c.character)) + u"x"_qs;
    EXPECT_FALSE(Cp932::canEncode(c.character));
    EXPECT_EQ(Cp932::encode(text), QByteArray("?x"));
    EXPECT_EQ(Cp932::byteLength(text), 2);
    EXPECT_EQ(Cp932::sortKey(text).toHex(' '), (c.code + "x").toHex(' '));
    EXPECT_EQ(Cp932::decode(c.code), QString(QChar(c.sameCode)));
    // Both spellings must give one key: U+301C and U+FF5E each become 81 60 before the "x".
    EXPECT_EQ(Cp932::sortKey(text), Cp932::sortKey(QString(QChar(c.sameCode)) + u"x"_qs));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932OneWay,
    testing::Values(
        OneWayCase{"waveDash", u'\u301C', bytes("\x81\x60"), u'\uFF5E'},
        OneWayCase{"emDash", u'\u2014', bytes("\x81\x5c"), u'\u2015'},
        OneWayCase{"minusSign", u'\u2212', bytes("\x81\x7c"), u'\uFF0D'},
        OneWayCase{"yen", u'\u00A5', bytes("\x5c"), u'\\'},
        OneWayCase{"doubleVerticalLine", u'\u2016', bytes("\x81\x61"), u'\u2225'},
        OneWayCase{"cent", u'\u00A2', bytes("\x81\x91"), u'\uFFE0'},
        OneWayCase{"pound", u'\u00A3', bytes("\x81\x92"), u'\uFFE1'},
        OneWayCase{"notSign", u'\u00AC', bytes("\x81\xca"), u'\uFFE2'},
        OneWayCase{"overline", u'\u203E', bytes("\x7e"), u'~'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, OnlyTheOneWayCharactersHaveASortCodeOfTheirOwn)
{
    std::vector<char16_t> differing;
    // The counter is wider than 16 bits because a char16_t would wrap to 0 and never reach
    // 0x10000.
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        if (Cp932::sortCodeTable()[unit] != Cp932::codeTable()[unit])
            differing.push_back(char16_t(unit));
    }
    // In ascending order, as the sweep collects them, since the vectors are compared element by
    // element. A change to the one-way mappings has to be made here and in the table above.
    const std::vector<char16_t> oneWay = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C};
    EXPECT_EQ(differing, oneWay);
}

TEST(Cp932, SortKeyOfEncodableTextIsItsBytes)
{
    const QString line = u"apple_りんご ｱ①"_qs;
    EXPECT_EQ(Cp932::sortKey(line), Cp932::encode(line));
}

TEST(Cp932, SortKeyPutsUnencodableAfterEveryCp932Character)
{
    // 0xFC 0xFC is beyond the last CP932 character; 0xFF still comes after it.
    EXPECT_LT(Cp932::sortKey(u"a纊"_qs), Cp932::sortKey(u"aé"_qs));
    // The keys first differ in the third byte of the code point group's FF 00 00 and FF 00 01, so
    // the higher code point sorts later.
    EXPECT_LT(Cp932::sortKey(u"aé"_qs), Cp932::sortKey(u"a😀"_qs));
}

struct InvalidCase
{
    const char* name;
    QByteArray bytes;
    QString text;
};

class Cp932Invalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(Cp932Invalid, BecomesReplacementCharacter)
{
    EXPECT_EQ(Cp932::decode(GetParam().bytes), GetParam().text);
}

// A lead byte without a valid partner gives one U+FFFD and leaves a following ASCII byte to be
// read by itself, which keeps line ends intact: 82 0D 0A becomes U+FFFD, CR, LF. In an undefined
// pair a high trail byte is consumed too, so 85 9F 21 gives U+FFFD and '!'.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932Invalid,
    testing::Values(
        InvalidCase{"leadBeforeCrLf", bytes("\x82\r\nx"), u"\uFFFD\r\nx"_qs},
        InvalidCase{"leadBeforeLf", bytes("a\x93\n"), u"a\uFFFD\n"_qs},
        InvalidCase{"leadBeforeCr", bytes("\xe0\r"), u"\uFFFD\r"_qs},
        InvalidCase{"leadAtEnd", bytes("ab\x82"), u"ab\uFFFD"_qs},
        InvalidCase{"leadBeforeSpace", bytes("\x82 "), u"\uFFFD "_qs},
        InvalidCase{"undefinedPairAsciiTrailKept", bytes("\x85\x40"), u"\uFFFD@"_qs},
        InvalidCase{"undefinedPairHighTrailTaken", bytes("\x85\x9f!"), u"\uFFFD!"_qs},
        InvalidCase{"undefinedSingleBytes", bytes("\x80\xa0\xfd\xfe\xff"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_qs},
        InvalidCase{"leadThenAsciiBelowTrail", bytes("\x82\x3f"), u"\uFFFD?"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, EveryEncodableUnitDecodesBackToItself)
{
    int encodable = 0;
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        const bool expected = Cp932::canEncode(unit);
        EXPECT_EQ(Cp932::codeOf(char16_t(unit)) != Cp932::noCode, expected);
        if (!expected)
            continue;
        ++encodable;
        const QString text{QChar(char16_t(unit))};
        // ASSERT ends the sweep at the first mismatch instead of reporting thousands.
        ASSERT_EQ(Cp932::decode(Cp932::encode(text)), text) << std::hex << quint32(unit);
    }
    // JIS X 0208, NEC and IBM extensions, user-defined area and single bytes.
    EXPECT_GT(encodable, 7000 + 1880 + 128 + 63);
}

// The bytes themselves needn't come back, because CP932 holds some characters at more than one
// code. Only the character and the two-byte length must survive.
TEST(Cp932, EveryDecodablePairEncodesToAPairOfTheSameCharacter)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!Cp932::isLeadByte(quint8(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QString text = Cp932::decode(QByteArrayView(pair, 2));
            // Skips undefined pairs in both their forms: 85 40 decodes to two characters, 85 9F to
            // a single U+FFFD.
            if (text.size() != 1 || text[0] == QChar(0xFFFD))
                continue;
            const QByteArray encoded = Cp932::encode(text);
            ASSERT_EQ(encoded.size(), 2) << std::hex << lead << ' ' << trail;
            ASSERT_EQ(Cp932::decode(encoded), text);
        }
    }
}

TEST(Cp932, SurrogatesAreNeverEncodable)
{
    EXPECT_FALSE(Cp932::canEncode(0xD800));
    EXPECT_FALSE(Cp932::canEncode(0xDFFF));
    EXPECT_FALSE(Cp932::canEncode(0x1F600));
    // Lies beyond the last code point, 0x10FFFF; canEncode must answer false for values that don't
    // fit in 16 bits too.
    EXPECT_FALSE(Cp932::canEncode(0x110000));
    EXPECT_TRUE(Cp932::canEncode(U'あ'));
}

TEST(CutToCp932Bytes, KeepsWholeCharactersWithinTheLimit)
{
    // The limit counts CP932 bytes, not UTF-16 units: 単語帳 with 5 keeps two characters, as the
    // third would reach 6.
    struct Case
    {
        QString text;
        int maxBytes;
        QString expected;
    };
    const QString emoji = QStringLiteral("\U0001F600");  // not in CP932: one '?' byte
    const QChar high(0xD83D), low(0xDE00);
    const Case cases[] = {
        {QStringLiteral("abc"), 255, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("単語帳"), 5, QStringLiteral("単語")},
        {QStringLiteral("単語帳"), 6, QStringLiteral("単語帳")},
        {QStringLiteral("a単語"), 4, QStringLiteral("a単")},
        {QStringLiteral("ｶﾀｶﾅ"), 3, QStringLiteral("ｶﾀｶ")},  // half-width kana: one byte each
        {QStringLiteral("ab") + emoji + QStringLiteral("c"), 3, QStringLiteral("ab") + emoji},
        {QStringLiteral("ab") + emoji, 2, QStringLiteral("ab")},
        // A lone surrogate is a character of its own: it never takes the next one along.
        {QStringLiteral("ab") + high + QStringLiteral("cd"), 3, QStringLiteral("ab") + high},
        {QStringLiteral("ab") + low + QStringLiteral("cd"), 4, QStringLiteral("ab") + low + QStringLiteral("c")},
        {QStringLiteral("ab") + high, 2, QStringLiteral("ab")},
        {QStringLiteral("abc"), 0, QString()},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.maxBytes));
        EXPECT_EQ(cutToCp932Bytes(c.text, c.maxBytes), c.expected);
    }
}

TEST(CutToCp932Bytes, EveryLimitGivesTheLongestStartThatFits)
{
    // One-byte, two-byte, one-way-mapped and unencodable characters, a pair and lone
    // surrogates: for every limit the cut is the longest start between characters
    // whose byte length fits, as byteLength counts it.
    const QString text = QStringLiteral("a単ｶ\u00A5\U0001F600語\\") + QChar(0xD800) + QStringLiteral("x")
                         + QChar(0xDC00) + QStringLiteral("ダ_");
    // The places where a cut may fall. 0 is included for limits that hold no character, and a
    // surrogate pair adds only the place after its low half. The "x" between the two lone
    // surrogates in text keeps them from forming a pair.
    QList<qsizetype> boundaries{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        boundaries << i + 1;
    }
    // Runs one past the full length, so a limit larger than the text is covered as well.
    for (int maxBytes = 0; maxBytes <= Cp932::byteLength(text) + 1; ++maxBytes) {
        SCOPED_TRACE(maxBytes);
        qsizetype expected = 0;
        // The boundaries ascend, so the last one that fits is the longest: limit 2 keeps "a" (1
        // byte), since "a単" needs 3.
        for (const qsizetype end : boundaries) {
            if (Cp932::byteLength(QStringView(text).left(end)) <= maxBytes)
                expected = end;
        }
        EXPECT_EQ(cutToCp932Bytes(text, maxBytes), text.left(expected));
    }
}

} // namespace
