/*
 * Tests the RTF writer and reader against each other and against fixed bytes, and the plain text
 * reader on its own. Round trips, with chosen and with random lines, show that nothing is lost;
 * the escape tables and the header test pin the exact bytes, which a round trip alone would not. A
 * large book checks that the ways of writing and reading in pieces agree with the whole document.
 * The plain text cases cover line ends, the choice between UTF-8 and CP932, and damaged input.
 */
#include "formats/plaintext.h"
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"

#include "formats/cp932.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace {

// The name becomes part of the test's name, where gtest takes only letters, digits and
// underscores.
struct RoundTripCase
{
    const char* name;
    QStringList lines;
};

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReaderGivesBackTheWrittenLines)
{
    const QByteArray rtf = writeRtf(GetParam().lines);
    const std::optional<QStringList> lines = readRtf(rtf);
    // An optional without a value means that the data was not taken as RTF; the assertion must
    // stop the test before the value is read.
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, GetParam().lines) << rtf.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RtfRoundTrip,
    testing::Values(
        RoundTripCase{"empty", {}},
        RoundTripCase{"oneEmptyLine", {u""_qs}},
        RoundTripCase{"emptyLinesAround", {u""_qs, u"a_b"_qs, u""_qs, u""_qs}},
        RoundTripCase{"ascii", {u"apple_りんご"_qs, u"apple pie_アップルパイ"_qs, u"GO_行く"_qs}},
        RoundTripCase{"rtfSyntaxInAscii", {u"\\par {\\b x} \\'82 \\u12354? }{"_qs}},
        // Trail bytes 0x5C, 0x7B, 0x7D and 0x5F.
        RoundTripCase{"trailBytes", {u"ソ_表"_qs, u"ボマ_ダ雲"_qs, u"能力_ソフト"_qs}},
        RoundTripCase{"letterTrailBytes", {u"アイウエオカ_ABC"_qs}},
        RoundTripCase{"halfWidthKatakana", {u"ｱｯﾌﾟﾙ_ﾘﾝｺﾞ"_qs}},
        RoundTripCase{"necSpecial", {u"①②_㈱≒纊"_qs}},
        RoundTripCase{"spacesKept", {u"  two before"_qs, u"after  "_qs, u" "_qs, u"\u3000全角"_qs}},
        RoundTripCase{"tabs", {u"\t"_qs, u"a\tb\t\tc"_qs, u"\t "_qs}},
        RoundTripCase{"outsideCp932",
                      {u"😀_smile"_qs, u"𠮷野家"_qs, u"ŝ é ¥ 〜 € ©"_qs, u"a\u00a0b\u200bc\ufeff"_qs}},
        RoundTripCase{"replacementAndPrivateUse", {u"\uFFFD\uE000\uF8FF"_qs}},
        RoundTripCase{"loneSurrogates", {u"\xD800x\xDC00"_qs, u"\xDBFF"_qs}},
        RoundTripCase{"controlCharacters", {u"a\x01\x1F\x7F"_qs, QString(QChar(0)) + QStringLiteral("z")}},
        RoundTripCase{"onlyLongestEscapes", {QString(5000, QChar(0xD55C)), u"한_한"_qs}},
        RoundTripCase{"questionMarksNextToUnicode", {u"?😀?é?"_qs, u"1é2"_qs, u"é9"_qs}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Gives a line of 0 to 24 picks. The pool holds single UTF-16 units: RTF syntax, control
// characters, CP932 characters of one and two bytes, and characters outside CP932. The pairs add
// characters that take two units, so a line can be longer than 24 units.
QString randomLine(std::mt19937& random)
{
    static const QString pool = u"aZ09 _-?;\\{}\t\x01あソ表ボマダ雲ｱﾟ①〜～¥éŝΩ€\u3000\uFFFD\uE000"_qs;
    static const QString pairs[] = {u"😀"_qs, u"𠮷"_qs, u"\U0010FFFF"_qs};
    std::uniform_int_distribution<int> length(0, 24);
    // Both bounds are inclusive, so the last three values, pool.size() to pool.size() + 2, choose
    // one of the three pairs.
    std::uniform_int_distribution<int> pick(0, int(pool.size()) + 2);
    QString line;
    for (int n = length(random); n > 0; --n) {
        const int i = pick(random);
        if (i < pool.size())
            line.append(pool[i]);
        else
            line.append(pairs[i - pool.size()]);
    }
    return line;
}

TEST(Rtf, RandomLinesRoundTrip)
{
    // The seed is fixed, so a failing round can be repeated.
    std::mt19937 random(932);
    for (int round = 0; round < 200; ++round) {
        QStringList lines;
        for (int n = std::uniform_int_distribution<int>(0, 30)(random); n > 0; --n)
            lines.append(randomLine(random));
        const QByteArray rtf = writeRtf(lines);
        ASSERT_EQ(readRtf(rtf).value_or(QStringList{u"not RTF"_qs}), lines) << "round " << round;
    }
}

// A large word book is written in pieces: the document is the header, then each line's
// paragraph as a word book of that line alone has it, in order, whatever piece it
// falls in, also a line longer than a piece; the pieces together are the document.
TEST(RtfWriter, ALargeBookIsTheParagraphsOfItsLinesInOrder)
{
    std::mt19937 random(50);
    QStringList lines;
    for (int i = 0; i < 60001; ++i)
        lines.append(randomLine(random));
    lines[30000] = QString(200'000, QChar(0x3042));  // 1.6 MB of RTF
    const QByteArray empty = writeRtf({});
    // Without lines the document is the header and the closing brace, so dropping the last byte
    // leaves the header.
    const QByteArray header = empty.chopped(1);
    QByteArray expected = header;
    for (const QString& line : lines)
        expected += writeRtf({line}).mid(header.size()).chopped(1);
    expected += '}';
    const QByteArray rtf = writeRtf(lines);
    ASSERT_EQ(rtf.size(), expected.size());
    // Compared as a bool, so that a failure does not print megabytes of RTF.
    EXPECT_TRUE(rtf == expected);
    EXPECT_EQ(readRtf(rtf), lines);
    // Read in pieces: the same lines, every piece but the last of the size asked for.
    std::vector<QStringList> readPieces;
    EXPECT_TRUE(readRtfInPieces(rtf, 1000, [&](QStringList&& piece) { readPieces.push_back(std::move(piece)); }));
    QStringList joinedLines;
    for (size_t i = 0; i < readPieces.size(); ++i) {
        if (i + 1 < readPieces.size()) {
            EXPECT_EQ(readPieces[i].size(), 1000);
        }
        joinedLines += readPieces[i];
    }
    // 60,001 lines at 1,000 a piece make 60 full pieces and a last one with a single line.
    EXPECT_EQ(readPieces.size(), 61u);
    EXPECT_EQ(joinedLines, lines);
    // Data that is not RTF gives false, and the callback must not be called even once.
    EXPECT_FALSE(readRtfInPieces("plain text\n", 10, [](QStringList&&) { ADD_FAILURE() << "no piece of no RTF"; }));

    int pieces = 0;
    QByteArray joined;
    writeRtf(lines, [&](QByteArrayView piece) {
        ++pieces;
        EXPECT_FALSE(piece.isEmpty());
        joined += piece;
        return true;
    });
    // At least three pieces are needed for the check below to mean something: a refusal of the
    // second must leave further pieces unwritten.
    EXPECT_GE(pieces, 3);
    EXPECT_TRUE(joined == expected);
    // Writing stops when the piece is refused.
    pieces = 0;
    // The first call returns true and the second false, so a count of 2 shows that no piece
    // followed the refusal.
    writeRtf(lines, [&](QByteArrayView) { return ++pieces < 2; });
    EXPECT_EQ(pieces, 2);

    // The same lines held in chunks, each line followed by "\n", with a line more than
    // the count asks for (an editor's empty last line): the same document, refused
    // pieces stopping it as well.
    LineTexts chunks;
    QString chunk;
    qsizetype chunkLines = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // The chunk is handed over before line i is added: the first chunk holds 999 lines, those
        // after it 1,000, and two lines remain after the loop. The exchange hands over text and
        // count and resets both for the next chunk.
        if (i % 1000 == 999)
            chunks.append(std::exchange(chunk, QString()), std::exchange(chunkLines, 0));
        chunk += lines[i] + QLatin1Char('\n');
        ++chunkLines;
    }
    // The extra "\n" makes an empty third line in this chunk, which the count of 2 leaves out.
    chunks.append(chunk + QLatin1Char('\n'), chunkLines);
    QByteArray fromChunks;
    writeRtf(chunks, [&](QByteArrayView piece) {
        fromChunks += piece;
        return true;
    });
    EXPECT_TRUE(fromChunks == expected);
    pieces = 0;
    writeRtf(chunks, [&](QByteArrayView) { return ++pieces < 2; });
    EXPECT_EQ(pieces, 2);

    // True only for exactly the bytes the writer would give: one changed byte, a missing last byte
    // or one byte too many each make it false.
    EXPECT_TRUE(isWrittenAs(lines, expected));
    QByteArray changed = expected;
    // Picks a letter that differs from the byte already there, so the document is changed whatever
    // that byte was.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(isWrittenAs(lines, changed));
    EXPECT_FALSE(isWrittenAs(lines, expected.chopped(1)));
    EXPECT_FALSE(isWrittenAs(lines, expected + ' '));
}

TEST(RtfWriter, WritesCp932HeaderWithTheGothicFontAndOneParagraphALine)
{
    const QByteArray rtf = writeRtf({u"b_x"_qs, u""_qs});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                               "\\'82\\'6c\\'82\\'72\\'20\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"))
        << rtf.constData();
    // An empty line is a bare \par, and the last line ends with \par like the others; this lets
    // the reader count empty lines at the end.
    EXPECT_TRUE(rtf.endsWith("b_x\\par\r\n\\par\r\n}")) << rtf.constData();
}

TEST(RtfWriter, EmptyListIsADocumentWithoutText)
{
    const QByteArray rtf = writeRtf({});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932"));
    // The lookahead keeps longer control words that begin with \par, such as \pard, from counting
    // as a paragraph.
    EXPECT_FALSE(QString::fromLatin1(rtf).contains(QRegularExpression(u"\\\\par(?![a-z])"_qs)));
    EXPECT_EQ(readRtf(rtf), QStringList());
}

struct EscapeCase
{
    const char* name;
    QString line;
    QByteArray written;
};

class RtfWriterEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(RtfWriterEscapes, WritesTheLineAs)
{
    const QByteArray rtf = writeRtf({GetParam().line});
    // The header ends with \f0 and a line end, five bytes in all. The \f0 in the font table is
    // followed by other text, so the first match is the right one.
    const QByteArray body = rtf.mid(rtf.indexOf("\\f0\r\n") + 5);
    EXPECT_EQ(body, GetParam().written + "\\par\r\n}");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RtfWriterEscapes,
    testing::Values(
        EscapeCase{"asciiSyntax", u"a\\b{c}d"_qs, "a\\\\b\\{c\\}d"},
        EscapeCase{"twoByteBothEscapedLowerCaseHex", u"ソア"_qs, "\\'83\\'5c\\'83\\'41"},
        EscapeCase{"halfWidthKatakana", u"ｱ"_qs, "\\'b1"},
        EscapeCase{"tab", u"a\tb"_qs, "a\\tab b"},
        EscapeCase{"controlByte", u"\x01"_qs, "\\'01"},
        EscapeCase{"bmpOutsideCp932", u"é€"_qs, "\\u233?\\u8364?"},
        EscapeCase{"surrogatePairAsTwoSignedUnits", u"😀"_qs, "\\u-10179?\\u-8704?"},
        EscapeCase{"highestUnit", u"\uFFFF"_qs, "\\u-1?"},
        // The longest escape a unit can take: nine bytes.
        EscapeCase{"fiveDigitNegative", u"한"_qs, "\\u-10916?"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RtfWriter, WritesOnlyAscii)
{
    std::mt19937 random(1);
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(randomLine(random));
    const QByteArray rtf = writeRtf(lines);
    for (char byte : rtf)
        ASSERT_LT(quint8(byte), 0x80);
}

struct PlainTextCase
{
    const char* name;
    QByteArray data;
    QStringList lines;
};

class PlainText : public testing::TestWithParam<PlainTextCase> {};

TEST_P(PlainText, ReadsLines)
{
    EXPECT_EQ(readPlainText(GetParam().data), GetParam().lines);
}

// A line end closes a line and does not open a new one: "a\n\n" is "a" and one empty line. CR LF
// counts as one end, but LF CR as two. The UTF-16 case gives its length of 9 because the data
// contains zero bytes; its last byte is half a unit and becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Data, PlainText,
    testing::Values(
        PlainTextCase{"empty", "", {}},
        PlainTextCase{"noLineEnd", "a_b", {u"a_b"_qs}},
        PlainTextCase{"finalLineEndStartsNoLine", "a\r\n", {u"a"_qs}},
        PlainTextCase{"crLfLfCr", "a\r\nb\nc\rd", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        PlainTextCase{"crCrLfIsTwoLineEnds", "a\r\r\nb", {u"a"_qs, u""_qs, u"b"_qs}},
        PlainTextCase{"lfCrIsTwoLineEnds", "a\n\rb", {u"a"_qs, u""_qs, u"b"_qs}},
        PlainTextCase{"onlyLineEnd", "\r\n", {u""_qs}},
        PlainTextCase{"twoFinalLineEnds", "a\n\n", {u"a"_qs, u""_qs}},
        PlainTextCase{"cp932", "\x82\xe8\x82\xf1\x82\xb2_\x83\x5c\n\xb1", {u"りんご_ソ"_qs, u"ｱ"_qs}},
        PlainTextCase{"damagedLeadKeepsLineEnd", "a\x82\r\nb\x82", {u"a\uFFFD"_qs, u"b\uFFFD"_qs}},
        PlainTextCase{"notRtfBrace", "{abc}\n", {u"{abc}"_qs}},
        // Which bytes count as UTF-8: anything that is not strictly valid is CP932.
        PlainTextCase{"utf8", "\xe7\x8a\xac_dog\n\xf0\x9f\x98\x80", {u"犬_dog"_qs, u"😀"_qs}},
        PlainTextCase{"utf8Highest", "\xf4\x8f\xbf\xbf", {QString::fromUcs4(U"\U0010FFFF")}},
        PlainTextCase{"halfWidthKatakanaIsNoUtf8", "\xb1\xb2", {u"ｱｲ"_qs}},
        PlainTextCase{"utf8BomDamagedByteKeepsLineEnd", "\xef\xbb\xbf" "a\xe3\nb", {u"a\uFFFD"_qs, u"b"_qs}},
        PlainTextCase{"utf16LeOddByteAtEnd", QByteArray("\xff\xfe" "a\0\n\0b\0c", 9), {u"a"_qs, u"b\uFFFD"_qs}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Bytes that a lax UTF-8 check would take, but that are no valid UTF-8: the text is
// code page 932 then, even where one character of it would decode as UTF-8.
TEST(PlainText, BytesThatAreNotStrictlyUtf8AreCp932)
{
    // Some literals are split because a hex escape takes every hex digit that follows: "\x82a"
    // would be read as one escape.
    const QByteArray cases[] = {
        "\xc1\xbf" "\xe3\x81\x82",      // overlong two-byte form, then あ in UTF-8
        "\xe0\x9f\xbf" "\xe3\x81\x82",  // overlong three-byte form
        "\xed\xa0\x80" "\xe3\x81\x82",  // a surrogate
        "\xf4\x90\x80\x80",            // beyond U+10FFFF
        "\xe3\x81\x82" "a\xe3\x81",     // a sequence cut off at the end
        "\xe3\x81\x82\x80",             // a stray continuation byte
    };
    // The expected lines come from decoding the whole data as CP932, so a result that mixes both
    // encodings fails; the bytes are printed in hex, as they may not be readable text.
    for (const QByteArray& data : cases)
        EXPECT_EQ(readPlainText(data), splitPlainLines(Cp932::decode(data))) << data.toHex(' ').constData();
}

struct IsRtfCase
{
    QByteArray data;
    bool rtf;
};

TEST(Rtf, IsRtfOnlyWhenItBeginsWithTheRtfGroup)
{
    const IsRtfCase cases[] = {
        {"{\\rtf1\\ansi}", true}, {"{\\rtf", true}, {"{\\rtf1", true},
        {"", false}, {"{", false}, {"{\\rt", false}, {" {\\rtf1}", false},
        {"{abc}", false}, {"\xef\xbb\xbf{\\rtf1}", false}, {"{\\RTF1}", false},
    };
    // isRtf and readRtf must agree on each case. The first five bytes decide, exactly and in lower
    // case; a space or a byte order mark before them is enough for a refusal, while a group that
    // is never closed is still read.
    for (const IsRtfCase& c : cases) {
        EXPECT_EQ(isRtf(c.data), c.rtf) << c.data.constData();
        EXPECT_EQ(readRtf(c.data).has_value(), c.rtf) << c.data.constData();
    }
}

} // namespace
