#include "dictionary/edictdictionary.h"
#include "dictionary/eucjp.h"
#include "dictionary/tests/dictionaryfixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString fixtureText = QStringLiteral(
    "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/Copyright/\n"
    "林檎 [りんご] /(n) (1) apple/(2) apple tree/(P)/\n"
    "りんご園 [りんごえん] /(n) apple orchard/\n"
    "アップル /(n) apple/Apple (company)/\n"
    "本 [ほん] /(n) (1) book/volume/script/(pref) (2) this/present/(P)/\n"
    "書籍 [しょせき] /(n) book/publication/(P)/\n"
    "走る [はしる] /(v5r,vi) (1) to run/(2) to travel (movement of vehicles)/(P)/\n"
    "駆ける [かける] /(v1,vi) to run (race, esp. horse)/to dash/\n"
    "こんにちは /(int) (uk) hello/good day (daytime greeting)/(P)/\n"
    "damaged line without glosses\n"
    "壊れ [こわれ /(n) broken reading/\n"
    "空 [そら] //\n"
    "ｶﾀｶﾅ /(n) half-width katakana/\n");

struct Row
{
    QString headword;
    QString reading;
    bool firstGloss;
    bool common;
};

std::vector<Row> rowsOf(const std::vector<EdictDictionary::Match>& matches)
{
    std::vector<Row> rows;
    for (const auto& m : matches)
        rows.push_back({m.headword, m.reading, m.firstGloss, m.common});
    return rows;
}

bool operator==(const Row& a, const Row& b)
{
    return a.headword == b.headword && a.reading == b.reading && a.firstGloss == b.firstGloss && a.common == b.common;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.headword.toStdString() << " [" << row.reading.toStdString() << "] first=" << row.firstGloss
         << " P=" << row.common;
}
}

TEST(EucJp, DecodesOnceAndStandsInForBadBytes)
{
    EXPECT_EQ(decodeEucJp(toEucJp(u"林檎 [りんご] /apple/ ｶﾅ"_qs)), u"林檎 [りんご] /apple/ ｶﾅ"_qs);
    // A lone lead byte before a line end: one stand-in, the line end kept.
    EXPECT_EQ(decodeEucJp(QByteArray("a\xB0\nb", 4)), u"a\uFFFD\nb"_qs);
    // A character cut off by the end.
    EXPECT_EQ(decodeEucJp(toEucJp(u"本"_qs).first(1)), u"\uFFFD"_qs);
    EXPECT_TRUE(decodeEucJp({}).isEmpty());
}

TEST(EdictReader, IndexesEachGlossWithItsEntrysMarks)
{
    EdictDictionary dictionary;
    dictionary.loadBytes(toEucJp(fixtureText));
    // The heading, the line without glosses, the broken reading and the entry with an
    // empty gloss list are no entries.
    EXPECT_EQ(dictionary.entryCount(), 9);
    struct Case { const char16_t* word; std::vector<Row> rows; };
    const Case cases[] = {
        // Two senses of apple in one entry count once, as its first gloss; the
        // parenthesised tags are no part of a gloss.
        {u"apple", {{u"林檎"_qs, u"りんご"_qs, true, true}, {u"アップル"_qs, {}, true, false}}},
        {u"Apple", {{u"林檎"_qs, u"りんご"_qs, true, true}, {u"アップル"_qs, {}, true, false}}},
        {u"apple tree", {{u"林檎"_qs, u"りんご"_qs, false, true}}},
        {u"book", {{u"本"_qs, u"ほん"_qs, true, true}, {u"書籍"_qs, u"しょせき"_qs, true, true}}},
        {u"volume", {{u"本"_qs, u"ほん"_qs, false, true}}},
        // "to run" is run; "(race, esp. horse)" is left out.
        {u"run", {{u"走る"_qs, u"はしる"_qs, true, true}, {u"駆ける"_qs, u"かける"_qs, true, false}}},
        {u"to run", {{u"走る"_qs, u"はしる"_qs, true, true}, {u"駆ける"_qs, u"かける"_qs, true, false}}},
        // A kana-only entry has no reading.
        {u"hello", {{u"こんにちは"_qs, {}, true, true}}},
        {u"good day", {{u"こんにちは"_qs, {}, false, true}}},
        {u"half-width katakana", {{u"ｶﾀｶﾅ"_qs, {}, true, false}}},
        {u"broken reading", {}},
        {u"edict", {}},
        {u"orchard", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(dictionary.lookUp(c.word)), c.rows) << QString::fromUtf16(c.word).toStdString();
}

TEST(EdictReader, ACutOffOrDamagedFileKeepsTheLinesBeforeTheDamage)
{
    QByteArray bytes = toEucJp(fixtureText);
    // Bytes that are no EUC-JP in one line's headword, and the file cut inside the
    // last line's first character, without a line end.
    bytes.replace(toEucJp(u"書籍"_qs), QByteArray("\xFF\xA1\xA1", 3));
    bytes += toEucJp(u"猫 [ねこ] /(n) cat/(P)/"_qs).first(1);
    EdictDictionary dictionary;
    dictionary.loadBytes(bytes);
    EXPECT_EQ(rowsOf(dictionary.lookUp(u"hello")), (std::vector<Row>{{u"こんにちは"_qs, {}, true, true}}));
    EXPECT_EQ(dictionary.lookUp(u"book").size(), 2u);
    EXPECT_TRUE(dictionary.lookUp(u"cat").empty());
    // CR LF line ends read as LF.
    QByteArray crlf = toEucJp(fixtureText);
    crlf.replace("\n", "\r\n");
    EdictDictionary windows;
    windows.loadBytes(crlf);
    EXPECT_EQ(windows.entryCount(), 9);
}

TEST(EdictReader, ReadsTheFileAndRefusesWhatIsNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(u"edict"_qs), toEucJp(fixtureText));
    EdictDictionary dictionary;
    ASSERT_TRUE(dictionary.load(folder.filePath(u"edict"_qs)));
    EXPECT_EQ(dictionary.entryCount(), 9);
    EXPECT_FALSE(dictionary.load(folder.filePath(u"missing"_qs)));
    EXPECT_FALSE(dictionary.load(folder.path()));
    // A cancelled read stops and gives false.
    std::atomic<bool> cancelled{true};
    EXPECT_FALSE(dictionary.load(folder.filePath(u"edict"_qs), &cancelled));
}
