/*
 * Checks readRtf against exact expected lines, using table-driven cases. A single parameterized
 * test reads each document and compares the whole list, so a missing, extra or empty line fails as
 * surely as wrong text. The tables go from whole documents in other writers' styles to single
 * rules for line ends, syntax, Unicode escapes, raw double-byte text and damage. A new rule needs
 * only a new row in the fitting table.
 */
#include "formats/rtfreader.h"

#include <gtest/gtest.h>

// Documents in the styles of other writers, and the reading rules one by one.
namespace {

struct ReadCase
{
    // Becomes part of the gtest test name through the lambda at the end of each table, so it must
    // be unique within its table and hold only letters, digits and underscores.
    const char* name;
    QByteArray rtf;
    QStringList lines;
};

class RtfReader : public testing::TestWithParam<ReadCase> {};

TEST_P(RtfReader, ReadsLines)
{
    const std::optional<QStringList> lines = readRtf(GetParam().rtf);
    // Must stop here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, GetParam().lines);
}

// The constructor stops at the terminating NUL of the text, so a NUL that belongs to the data has
// to be appended.
QByteArray withNul(const char* text)
{
    QByteArray data(text);
    data.append('\0');
    return data;
}

// The bare \par in the third row gives the empty third line; the line end and the NUL after the
// closing brace give nothing. In \'95\'5c the second byte has the value of a backslash but is the
// trail byte of 表.
const char richEdit[] =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fmodern\\fprq1"
    "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs24 apple_\\'82\\'e8\\'82\\'f1\\'82\\'b2\\par\r\n"
    "b_\\'95\\'5c\\'83\\'7b\\cf1 red\\cf0\\par\r\n"
    "\\par\r\n"
    "}\r\n";

const char wordProcessor[] =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}\n"
    "{\\f1\\fbidi \\fmodern\\fcharset128\\fprq1{\\*\\panose 020b0609070205080204}"
    "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e{\\*\\falt MS Gothic};}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\defchp \\fs22 }\n"
    "{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel{\\leveltext\\'02\\'00.;}}}}\n"
    "{\\*\\generator Microsoft Word 16.0;}{\\info{\\title Words}{\\author someone}"
    "{\\creatim\\yr2024\\mo1\\dy2}}{\\*\\xmlnstbl {\\xmlns1 http://example}}\n"
    "\\pard\\plain \\ltrpar\\ql \\f0\\fs24 {\\rtlch \\ltrch\\f1\\lang1041 \\u12354\\'3f\\u12356\\'3f}"
    "{\\f0 _ah}\\par\n"
    "\\pard {\\uc2\\u12358\\'82\\'a4}{\\uc0\\u12360 x}\\par\n"
    "\\pard {\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a7d7b5c}}"
    "{\\nonshppict{\\pict\\wmetafile8 0100}}{\\pict\\bin6 }{\\x\\}}pic\\par\n"
    "\\pard {\\field{\\*\\fldinst {HYPERLINK \"http://example.com\"}}{\\fldrslt {\\ul link}}} "
    "{\\field{\\fldinst PAGE}{\\fldrslt 7}}\\par\n"
    "\\pard {\\listtext 1.\\tab}item{\\*\\bkmkstart mark}{\\*\\bkmkend mark}\\par\n"
    "{\\header \\pard page head\\par}{\\footer \\pard page foot\\par}"
    "\\pard\\plain text\\sect }";

// In escapeThenLiteralTrail a lead byte written as \'83 takes its trail from a plain letter or an
// escaped symbol: with "A" it makes ア, with an escaped backslash ソ. In charsetAndCodePage a font
// without a charset uses the document's 1252, \fcharset1 leaves the choice to \cpg1253, and
// \fcharset128 wins over \cpg1251. A document that names no code page reads as 932, but one that
// names an unknown page reads as 1252.
INSTANTIATE_TEST_SUITE_P(
    OtherWriters, RtfReader,
    testing::Values(
        ReadCase{"richEditControl", withNul(richEdit), {u"apple_りんご"_qs, u"b_表ボred"_qs, u""_qs}},
        ReadCase{"wordProcessor",
                 wordProcessor,
                 {u"あい_ah"_qs, u"うえx"_qs, u"pic"_qs, u"link 7"_qs, u"item"_qs, u"text"_qs}},
        ReadCase{"escapeThenLiteralTrail",
                 "{\\rtf1\\ansi\\ansicpg932 \\'83A\\'83\\\\\\'83\\{\\'83\\} \\'83_}", {u"アソボマ ダ"_qs}},
        ReadCase{"westernFontAfterJapanese",
                 "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset0 B;}}"
                 "caf{\\f1 \\'e9\\'80}\\'82\\'a0\\f1 \\'e9\\par}",
                 {u"caféあé"_qs.insert(4, QChar(0x20AC))}},
        ReadCase{"charsetAndCodePage",
                 "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}{\\f2\\fcharset1\\cpg1253 C;}"
                 "{\\f3\\fcharset128\\cpg1251 D;}}\\'e9{\\f1 \\'c0}{\\f2 \\'c1}{\\f3 \\'82\\'a0}}",
                 {u"éАΑあ"_qs}},
        ReadCase{"ansiCodePageWithoutFonts", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'b1}", {u"あｱ"_qs}},
        ReadCase{"noCodePageNamedIsCp932", "{\\rtf1\\ansi \\'82\\'a0\\par}", {u"あ"_qs}},
        ReadCase{"fontWithoutCharsetInDocumentWithoutCodePage",
                 "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS;}}\\f0 \x82\xa0_a\\par}", {u"あ_a"_qs}},
        ReadCase{"unknownCodePageIs1252", "{\\rtf1\\ansi\\ansicpg77777 \\'e9}", {u"é"_qs}},
        // A raw trail byte 0x5C would be a backslash, which is why writers escape them.
        ReadCase{"rawEightBitBytes", "{\\rtf1\\ansi\\ansicpg932 \x82\xa0\x83\x41\xb1}", {u"あアｱ"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    LineRules, RtfReader,
    testing::Values(
        ReadCase{"everyParEndsALine", "{\\rtf1 a\\par b\\par}", {u"a"_qs, u"b"_qs}},
        ReadCase{"textAfterLastPar", "{\\rtf1 a\\par b}", {u"a"_qs, u"b"_qs}},
        ReadCase{"finalParAddsNoLine", "{\\rtf1 a\\par}", {u"a"_qs}},
        ReadCase{"twoFinalPars", "{\\rtf1 a\\par\\par}", {u"a"_qs, u""_qs}},
        ReadCase{"onlyPar", "{\\rtf1 \\par}", {u""_qs}},
        ReadCase{"noText", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24}", {}},
        ReadCase{"nothingAtAll", "{\\rtf1}", {}},
        ReadCase{"afterClosingBraceIgnored", "{\\rtf1 a}b\\par c{\\rtf1 d}", {u"a"_qs}},
        ReadCase{"lineEndsALine", "{\\rtf1 a\\line b}", {u"a"_qs, u"b"_qs}},
        ReadCase{"backslashCrLf", "{\\rtf1 a\\\r\nb\\\nc\\\rd}", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        ReadCase{"crLfAreNoText", "{\\rtf1 ab\r\ncd\re\nf}", {u"abcdef"_qs}},
        ReadCase{"escapedCrLfEndLines", "{\\rtf1 a\\'0d\\'0ab\\'0ac\\u13?d}", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        ReadCase{"groupsKeepText", "{\\rtf1 {a{\\b b}}{}c\\par}", {u"abc"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// One space after a control word belongs to it, so of the two after \b one stays as text. A minus
// sign without digits is text too: \fi-y gives "-y". \bin counts raw bytes: the 7 bytes }{\'\\x
// are skipped and the next brace closes the picture, then \bin4 hides \par and leaves " c". The
// length 19 in nulDropped keeps the inner NULs and takes in the literal's own terminator after the
// closing brace.
INSTANTIATE_TEST_SUITE_P(
    Syntax, RtfReader,
    testing::Values(
        ReadCase{"controlSymbols", "{\\rtf1 \\{\\}\\\\\\~x\\-y\\_z\\:\\|}", {u"{}\\ xy-z"_qs}},
        ReadCase{"oneDelimiterSpace", "{\\rtf1 \\b  x \\b0\\par  y}", {u" x "_qs, u" y"_qs}},
        ReadCase{"tab", "{\\rtf1 a\\tab b\\tab\\tab c}", {u"a\tb\t\tc"_qs}},
        ReadCase{"namedCharacters", "{\\rtf1 \\lquote a\\rquote \\emdash\\bullet}", {u"\u2018a\u2019\u2014\u2022"_qs}},
        ReadCase{"upperCaseHex", "{\\rtf1\\ansicpg932 \\'82\\'A0\\'82\\'a0}", {u"ああ"_qs}},
        ReadCase{"negativeParameterThenText", "{\\rtf1 \\li-20x\\fi-y}", {u"x-y"_qs}},
        ReadCase{"unknownWordsKeepText", "{\\rtf1 {\\madeup7 kept}{\\*\\madeup gone}}", {u"kept"_qs}},
        ReadCase{"tooLongControlWordIgnored",
                 "{\\rtf1 a\\abcdefghijklmnopqrstuvwxyzabcdefgh b}", {u"ab"_qs}},
        ReadCase{"binSkipsExactly", "{\\rtf1 a{\\pict\\bin7 }{\\'\\\\x}b\\bin4 \\par c}", {u"ab c"_qs}},
        ReadCase{"binWithoutSpace", "{\\rtf1 a\\bin2}}b}", {u"ab"_qs}},
        ReadCase{"nulDropped", QByteArray("{\\rtf1 a\0b\\par c\0}", 19), {u"ab"_qs, u"c"_qs}},
        ReadCase{"fontRestoredAtGroupEnd",
                 "{\\rtf1{\\fonttbl\\f0\\fcharset128 A;\\f1\\fcharset0 B;}{\\f1 \\'e9}\\'82\\'a0}", {u"éあ"_qs}},
        ReadCase{"plainBackToDefaultFont",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset0 B;}}\\f1\\'e9\\plain\\'82\\'a0}",
                 {u"éあ"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Unicode, RtfReader,
    testing::Values(
        ReadCase{"defaultSkipIsOne", "{\\rtf1 \\u12354?b}", {u"あb"_qs}},
        ReadCase{"negativeAdds65536", "{\\rtf1 \\u-3?\\u-1?}", {u"\uFFFD\uFFFF"_qs}},
        ReadCase{"surrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", {u"😀"_qs}},
        ReadCase{"hexCountsAsOne", "{\\rtf1\\ansicpg932\\uc2 \\u12354\\'82\\'a0b}", {u"あb"_qs}},
        ReadCase{"ucZero", "{\\rtf1\\uc0 \\u12354 b}", {u"あb"_qs}},
        ReadCase{"ucLocalToGroup", "{\\rtf1 {\\uc0 \\u12354}\\u12356?}", {u"あい"_qs}},
        ReadCase{"skipStopsAtGroupEnd", "{\\rtf1\\uc3 {\\u12354}xy}", {u"あxy"_qs}},
        ReadCase{"skipStopsAtGroupStart", "{\\rtf1\\uc3 \\u12354{x}y}", {u"あxy"_qs}},
        ReadCase{"controlWordCountsAsOne", "{\\rtf1\\uc2 \\u12354\\b x b}", {u"あ b"_qs}},
        ReadCase{"outOfRangeDropped", "{\\rtf1 a\\u99999999999?b\\u-70000?c\\u65536?d}", {u"abcd"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// An old writer's raw Shift-JIS: a lead byte takes the next byte as its trail byte
// before any RTF syntax, whether that byte is \\, {, } or _.
INSTANTIATE_TEST_SUITE_P(
    RawDoubleByte, RtfReader,
    testing::Values(
        ReadCase{"trailBackslash", "{\\rtf1\\ansi\\ansicpg932 \x83\x5c\x83\x74\x83\x67_soft\\par}",
                 {u"ソフト_soft"_qs}},
        ReadCase{"trailOpeningBrace", "{\\rtf1\\ansi\\ansicpg932 \x83\x7b\x81\x5b\x83\x8b_ball\\par}",
                 {u"ボール_ball"_qs}},
        ReadCase{"trailClosingBrace", "{\\rtf1\\ansi\\ansicpg932 \x83\x7d\x81\x5b\x83\x4e_mark\\par x}",
                 {u"マーク_mark"_qs, u"x"_qs}},
        ReadCase{"trailUnderscore", "{\\rtf1\\ansi\\ansicpg932 \x83\x5f\x83\x93\x83\x58_dance\\par}",
                 {u"ダンス_dance"_qs}},
        ReadCase{"japaneseFontInWesternDocument",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset128 B;}}"
                 "\\f1 \x83\x5c\\par}",
                 {u"ソ"_qs}},
        ReadCase{"chineseCodePage", "{\\rtf1\\ansi\\ansicpg936 \xc4\x5c\\par}", {u"腬"_qs}},
        // In a single-byte code page a byte above 0x7F is one character.
        ReadCase{"westernByteBeforeBackslash", "{\\rtf1\\ansi\\ansicpg1252 \xe9\\par x}", {u"é"_qs, u"x"_qs}},
        // A trail brace in a skipped destination or a font name changes no nesting.
        ReadCase{"inSkippedDestination", "{\\rtf1\\ansicpg932{\\info{\\title \x83\x7b}}a\\par}", {u"a"_qs}},
        ReadCase{"inFontName", "{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset128 \x83\x7b;}}\\f0 a\\par}",
                 {u"a"_qs}},
        // No byte below 0x40 is a trail byte: a space stays a space.
        ReadCase{"leadBeforeSpace", "{\\rtf1\\ansicpg932 a\x83 b\\par}", {u"a\uFFFD b"_qs}},
        ReadCase{"leadAtTheEnd", "{\\rtf1\\ansicpg932 a\x83", {u"a\uFFFD"_qs}},
        // Taken before the syntax: a backslash after a raw lead byte is its trail byte.
        ReadCase{"backslashAfterLeadIsNoEscape", "{\\rtf1\\ansicpg932 \x83\\'5c}", {u"ソ'5c"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that ends early keeps the text read so far, and groups left open are no error. A cut-off
// control word or hex escape gives nothing, while a lone lead byte gives U+FFFD. A bad hex escape
// loses only its valid digits: \'8g leaves "g" and \'zb leaves "zb".
INSTANTIATE_TEST_SUITE_P(
    Damaged, RtfReader,
    testing::Values(
        ReadCase{"missingClosingBraces", "{\\rtf1 a\\par {\\b b\\par", {u"a"_qs, u"b"_qs}},
        ReadCase{"extraClosingBraceEndsDocument", "{\\rtf1 a}}\\par b}", {u"a"_qs}},
        ReadCase{"truncatedInControlWord", "{\\rtf1 a\\par b\\pa", {u"a"_qs, u"b"_qs}},
        ReadCase{"truncatedAfterBackslash", "{\\rtf1 a\\", {u"a"_qs}},
        ReadCase{"truncatedHex", "{\\rtf1 a\\'8", {u"a"_qs}},
        ReadCase{"truncatedHexNoDigit", "{\\rtf1 a\\'", {u"a"_qs}},
        ReadCase{"damagedHexKeepsWhatFollows", "{\\rtf1 a\\'8g\\'zb}", {u"agzb"_qs}},
        ReadCase{"truncatedTwoByteCharacter", "{\\rtf1\\ansicpg932 a\\'82", {u"a\uFFFD"_qs}},
        ReadCase{"truncatedInFontTable", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS", {}},
        ReadCase{"onlyTheOpening", "{\\rtf", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
