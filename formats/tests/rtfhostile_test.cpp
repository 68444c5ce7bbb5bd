/*
 * Feeds readRtf damaged, oversized and random RTF and checks that text still comes out. Fixed
 * documents go through read(), which records a failure when no value is returned and carries on
 * with an empty list. The random tests have no exact answer to compare with, so they check limits
 * instead: no line break inside a line, and no more lines than input bytes. The last test writes a
 * document of over 50 MB and reads it back whole.
 */
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"

#include <gtest/gtest.h>
#include <random>

// Untrusted input: every document here must read without a crash, a hang or
// memory beyond the file's size, and give what could be read.
namespace {

QStringList read(const QByteArray& rtf)
{
    const std::optional<QStringList> lines = readRtf(rtf);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(QStringList());
}

void expectNoLineBreakInLines(const QStringList& lines)
{
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next check.
    for (const QString& line : lines)
        ASSERT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
}

TEST(RtfHostile, DeepNestingIsReadWithoutRecursion)
{
    const int depth = 100'000;
    const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth, '{') + "b" + QByteArray(depth, '}') + "c\\par}";
    EXPECT_EQ(read(rtf), QStringList{u"abc"_qs});
}

TEST(RtfHostile, DeepNestingThatChangesEveryGroupRestoresEachLevel)
{
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset0 B;}}";
    const int depth = 100'000;
    for (int i = 0; i < depth; ++i)
        rtf += i % 2 ? "{\\f0 " : "{\\f1 ";
    // The last group opened has i = 99,999, which is odd, so it selects \f0. Closing depth - 1
    // groups leaves open only the first one, i = 0, with \f1; the final two braces close that
    // group and the document.
    rtf += "\\'e9" + QByteArray(depth - 1, '}') + "\\'82\\'a0}}";
    const QStringList lines = read(rtf);
    ASSERT_EQ(lines.size(), 1);
    // 100,000 levels: the innermost is \f0 (932), so \'e9 alone is damaged; one
    // level out is \f1 (1252), where \'82\'a0 reads as two Western characters.
    EXPECT_EQ(lines[0], u"\uFFFD\u201A\u00A0"_qs);
}

TEST(RtfHostile, UnclosedDeepNestingGivesWhatWasRead)
{
    EXPECT_EQ(read("{\\rtf1 x\\par " + QByteArray(100'000, '{') + "y"), (QStringList{u"x"_qs, u"y"_qs}));
}

struct HostileCase
{
    const char* name;
    QByteArray rtf;
    QStringList lines;
};

class RtfHostileDocument : public testing::TestWithParam<HostileCase> {};

TEST_P(RtfHostileDocument, ReadsWhatItCan)
{
    EXPECT_EQ(read(GetParam().rtf), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfHostileDocument,
    testing::Values(
        HostileCase{"hugeBinSkipsTheRest", "{\\rtf1 a\\par\\bin2000000000 b\\par c}", {u"a"_qs}},
        HostileCase{"absurdBinIsZero", "{\\rtf1 a\\bin99999999999999999999 b}", {u"ab"_qs}},
        HostileCase{"negativeBinIsZero", "{\\rtf1 a\\bin-5 b}", {u"ab"_qs}},
        HostileCase{"binInSkippedGroupAtEnd", "{\\rtf1 a{\\*\\x\\bin100 }}", {u"a"_qs}},
        HostileCase{"truncatedHexEscape", "{\\rtf1 a\\'f", {u"a"_qs}},
        HostileCase{"unicodeOutOfRange", "{\\rtf1 \\u99999999999?a\\u-70000?b\\u-99999999999999999999?c}",
                    {u"abc"_qs}},
        HostileCase{"hugeUnicodeSkip", "{\\rtf1 {\\uc2000000000 \\u12354 abc}d}", {u"あd"_qs}},
        HostileCase{"negativeUnicodeSkip", "{\\rtf1\\uc-4 \\u12354 abc}", {u"あabc"_qs}},
        HostileCase{"hugeFontNumbers", "{\\rtf1\\deff99999999999{\\fonttbl\\f-99999999999\\fcharset99999 A;}"
                                       "\\f99999999999999 a\\'82\\'a0}", {u"aあ"_qs}},
        HostileCase{"hugeCodePages", "{\\rtf1\\ansicpg99999999999{\\fonttbl\\f0\\cpg-1 A;}\\'82\\'a0}", {u"あ"_qs}},
        HostileCase{"loneSurrogateUnits", "{\\rtf1 \\u-10179?a\\u-8704?}", {u"\xD83D" "a\xDE00"_qs}},
        HostileCase{"closingBraceFirst", "{\\rtf}}}}x", {}},
        HostileCase{"onlyBackslashes", "{\\rtf1 \\\\\\\\\\", {u"\\\\"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfHostile, LongControlWordsAndNumbersAreConsumed)
{
    const QByteArray letters(1'000'000, 'x');
    const QByteArray digits(1'000'000, '9');
    EXPECT_EQ(read("{\\rtf1 a\\" + letters + " b\\u" + digits + "?c\\uc" + digits + " d\\par}"),
              QStringList{u"abcd"_qs});
}

TEST(RtfHostile, ManyUnknownCodePagesFallBackTo1252)
{
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int font = 0; font < 2000; ++font)
        rtf += "\\f" + QByteArray::number(font) + "\\fcharset1\\cpg" + QByteArray::number(70000 + font) + " A;";
    rtf += "}";
    // Each font change is followed by one "a", and the space before it only ends the control word:
    // 10 rounds of 2,000 fonts give 20,000 letters.
    for (int round = 0; round < 10; ++round) {
        for (int font = 0; font < 2000; ++font)
            rtf += "\\f" + QByteArray::number(font) + " a";
    }
    rtf += "}";
    EXPECT_EQ(read(rtf), QStringList{QString(20000, u'a')});
}

// Bytes of RTF syntax are drawn more often than others, so that the random
// documents reach deep into the parser.
QByteArray randomDocument(std::mt19937& random)
{
    // A repeated character is drawn more often: the backslash fills 4 of the 38 places.
    static const QByteArray syntax = "{}{}\\\\\\\\''*-0123456789 \r\n?;abcfinlprtu";
    static const char* words[] = {"\\par", "\\bin", "\\u", "\\uc", "\\f", "\\fonttbl", "\\fcharset128",
                                  "\\fcharset0", "\\ansicpg932", "\\'82", "\\*", "\\pict", "\\cpg1251",
                                  "\\line", "\\tab", "\\deff"};
    QByteArray rtf = "{\\rtf1";
    const int length = std::uniform_int_distribution<int>(0, 400)(random);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> syntaxByte(0, int(syntax.size()) - 1);
    std::uniform_int_distribution<int> word(0, int(std::size(words)) - 1);
    // A word added at the end can pass the drawn length by a few bytes. Nothing closes the first
    // group on purpose, so many documents end inside one.
    while (rtf.size() < length) {
        const int k = kind(random);
        // Of the ten equally likely kinds, four give a syntax byte, three any byte and three a
        // whole control word.
        if (k < 4)
            rtf += syntax[syntaxByte(random)];
        else if (k < 7)
            rtf += char(byte(random));
        else
            rtf += words[word(random)];
    }
    return rtf;
}

TEST(RtfHostile, RandomDocumentsReadSafely)
{
    // The fixed seed repeats the same documents on every run with the same standard library;
    // another library's distributions may draw others.
    std::mt19937 random(20240601);
    qsizetype characters = 0;
    for (int round = 0; round < 30'000; ++round) {
        const QByteArray rtf = randomDocument(random);
        const QStringList lines = read(rtf);
        expectNoLineBreakInLines(lines);
        ASSERT_LE(lines.size(), rtf.size()) << rtf.toHex().constData();
        for (const QString& line : lines)
            characters += line.size();
    }
    // Fails if every document read as empty, which would pass the checks in the loop.
    EXPECT_GT(characters, 0);
}

TEST(RtfHostile, DamagedWrittenDocumentsReadSafely)
{
    std::mt19937 random(7);
    const QByteArray original = writeRtf({u"apple_りんご"_qs, u"😀_é"_qs, u"ソ表\t{}"_qs, u""_qs, u"ｱｲｳ"_qs});
    std::uniform_int_distribution<int> position(0, int(original.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20'000; ++round) {
        QByteArray rtf = original;
        // One to four bytes are overwritten, depending on the round.
        for (int n = round % 4 + 1; n > 0; --n)
            rtf[position(random)] = char(byte(random));
        // The cut falls between half and one and a half times the length. A cut past the end
        // changes nothing, so about half of the documents stay whole.
        rtf.truncate(std::max(5, position(random) + int(original.size()) / 2));
        // The damage can hit the opening itself, and read() would count a refused document as a
        // failure.
        if (!isRtf(rtf))
            continue;
        const QStringList lines = read(rtf);
        expectNoLineBreakInLines(lines);
        ASSERT_LE(lines.size(), rtf.size());
    }
}

TEST(RtfHostile, LargeDocumentReadsAllLines)
{
    // About 50 MB of RTF.
    const int count = 640'000;
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(u"entry%1_りんごと蜜柑の表ソ"_qs.arg(i));
    const QByteArray rtf = writeRtf(lines);
    EXPECT_GT(rtf.size(), 50'000'000);
    const QStringList read = readRtf(rtf).value_or(QStringList());
    // Must stop the test on a wrong size, since first() and last() need a list that is not empty.
    ASSERT_EQ(read.size(), count);
    EXPECT_EQ(read.first(), lines.first());
    EXPECT_EQ(read[count / 2], lines[count / 2]);
    EXPECT_EQ(read.last(), lines.last());
    // Reports only true or false; the three checks above show the differing text.
    EXPECT_TRUE(read == lines);
}

} // namespace
