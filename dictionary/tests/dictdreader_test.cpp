/*
 * Checks how DictdDictionary loads an index with its data file, plain or dictzip, and what it
 * returns for whole, damaged and missing files. Before each test the fixture writes a good set of
 * files into a temporary folder. The tests for damage then write altered copies beside them under
 * new names, and check whether load() refuses the file or the lookup leaves the entry out.
 */
#include "dictionary/dictddictionary.h"
#include "dictionary/tests/dictionaryfixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The tests refer to these by position (0, 1, 4 and 5) and by their number, 6, so a new entry in
// the middle breaks them. The two apple entries differ in case on purpose: they share a folded key
// but not a spelling.
const std::vector<std::pair<QString, QString>> entries = {
    {QStringLiteral("apple"), QStringLiteral("Apple //ˈæ.pəl// <pn>\nアップル\nApple Inc.\n")},
    {QStringLiteral("apple"), QStringLiteral("apple //ˈæp.əl// <n>\n1. 林檎, 苹果, りんご\nfruit\n2. 林檎\nwood\n")},
    {QStringLiteral("beautiful"), QStringLiteral("beautiful //ˈbjuːtɪfəl// <adj>\n綺麗, 美しい, 素敵\npossessing charm\n")},
    {QStringLiteral("run"), QStringLiteral("run <v>\n1. 作動, 動く\nof a machine\n2. 出馬\nin an election\n3. 走る 2.\nto move quickly\n")},
    {QStringLiteral("ice cream"), QStringLiteral("ice cream <n>\nアイスクリーム\n")},
    {QStringLiteral("only english"), QStringLiteral("only english <n>\nno Japanese at all\n")},
};

class DictdReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        fixture = makeDictd(entries);
        writeFile(path(u"fixture.index"), fixture.index);
        writeFile(path(u"fixture.dict"), fixture.data);
        // Chunks of 32 bytes: most entries span several chunks.
        writeFile(path(u"fixture.dict.dz"), makeDictzip(fixture.data, 32));
    }
    QString path(QStringView name) const { return folder.filePath(name.toString()); }

    QTemporaryDir folder;
    DictdFixture fixture;
};
}

TEST(DictdNumber, ReadsDictdsBase64)
{
    struct Case { const char* text; bool valid; quint64 value; };
    const Case cases[] = {
        {"A", true, 0},  {"B", true, 1},     {"/", true, 63},       {"+", true, 62},
        {"BA", true, 64}, {"I7v", true, 8 * 4096 + 59 * 64 + 47}, {"CtxF", true, 2 * 262144 + 45 * 4096 + 49 * 64 + 5},
        {"", false, 0},  {"A=", false, 0},   {"AAAAAAAAA", false, 0}, {"a b", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects this number, so a decoder that returns true without writing the value
        // fails. After a refusal the value is not checked.
        quint64 value = 12345;
        EXPECT_EQ(decodeDictdNumber(QByteArrayView(c.text), value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(DictdReader, ReadsEveryEntryOfAHeadwordFromTheDictzipAndThePlainFile)
{
    for (const QString& data : {path(u"fixture.dict.dz"), path(u"fixture.dict")}) {
        DictdDictionary dictionary;
        ASSERT_TRUE(dictionary.load(path(u"fixture.index"), data)) << data.toStdString();
        // Counted by entry, not by distinct headword: apple counts twice, so five headwords give
        // 6.
        EXPECT_EQ(dictionary.headwordCount(), 6);
        const QStringList apple = dictionary.entries(u"apple");
        ASSERT_EQ(apple.size(), 2) << data.toStdString();
        // Apple comes first although "apple" was asked for: entries() does not put the typed
        // spelling first, as japaneseSenses() does.
        EXPECT_EQ(apple[0], entries[0].second);
        EXPECT_EQ(apple[1], entries[1].second);
        // Case and full-width forms are folded; a headword of two words is one key.
        EXPECT_EQ(dictionary.entries(u"ＡＰＰＬＥ").size(), 2);
        EXPECT_EQ(dictionary.entries(u"Ice  Cream"), QStringList{entries[4].second});
        EXPECT_TRUE(dictionary.entries(u"pear").isEmpty());
        EXPECT_TRUE(dictionary.entries(u"").isEmpty());
    }
}

TEST_F(DictdReader, JapaneseSensesComeInOrderWithoutNumbersOrRepeats)
{
    DictdDictionary dictionary;
    ASSERT_TRUE(dictionary.load(path(u"fixture.index"), path(u"fixture.dict.dz")));
    struct Case { const char16_t* word; QStringList senses; };
    const Case cases[] = {
        // The entry headed "apple" as typed before "Apple"; 林檎 of the second sense once.
        {u"apple", {u"林檎"_qs, u"苹果"_qs, u"りんご"_qs, u"アップル"_qs}},
        {u"Apple", {u"アップル"_qs, u"林檎"_qs, u"苹果"_qs, u"りんご"_qs}},
        {u"beautiful", {u"綺麗"_qs, u"美しい"_qs, u"素敵"_qs}},
        // "走る 2." is 走る: the next sense's number was run into its line.
        {u"run", {u"作動"_qs, u"動く"_qs, u"出馬"_qs, u"走る"_qs}},
        {u"only english", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dictionary.japaneseSenses(c.word), c.senses) << QString::fromUtf16(c.word).toStdString();
}

TEST_F(DictdReader, DamagedIndexLinesAreSkippedAndTheRestRead)
{
    QByteArray index = fixture.index;
    // Each line fails in its own way: no fields, an offset that is not base64, a size of 2^48 - 1
    // bytes, and a size of 0.
    index.prepend("no tabs on this line\nbad\t!!\tB\nhuge\tA\t////////\nzero\tA\tA\n");
    index += "cut\tA";  // a line cut off by the end of the file
    writeFile(path(u"damaged.index"), index);
    DictdDictionary dictionary;
    ASSERT_TRUE(dictionary.load(path(u"damaged.index"), path(u"fixture.dict.dz")));
    // Still 6, so none of the five bad lines was counted, and the good lines after them were read.
    EXPECT_EQ(dictionary.headwordCount(), 6);
    EXPECT_EQ(dictionary.japaneseSenses(u"beautiful").size(), 3);
}

// Z is 25, so "edge" starts two bytes before the end and asks for 23 bytes too many, while
// "beautiful" takes the first 25 bytes. load() accepts such an index; the bad ranges show only as
// empty lookups.
TEST_F(DictdReader, EntriesBeyondTheDataAreLeftOut)
{
    // An index that points past the data's end, into it, and across it.
    const QByteArray index = "far\t" + dictdNumber(100000) + "\tZ\nedge\t" + dictdNumber(quint64(fixture.data.size() - 2))
        + "\tZ\nbeautiful\tA\tZ\n";
    writeFile(path(u"far.index"), index);
    for (const QString& data : {path(u"fixture.dict.dz"), path(u"fixture.dict")}) {
        DictdDictionary dictionary;
        ASSERT_TRUE(dictionary.load(path(u"far.index"), data));
        EXPECT_TRUE(dictionary.entries(u"far").isEmpty());
        EXPECT_TRUE(dictionary.entries(u"edge").isEmpty());
        EXPECT_EQ(dictionary.entries(u"beautiful"), QStringList{QString::fromUtf8(fixture.data.first(25))});
    }
}

TEST_F(DictdReader, ACutOffOrDamagedDictzipGivesNoTextAndNoCrash)
{
    const QByteArray whole = makeDictzip(fixture.data, 32);
    // Cut inside the chunks: the chunk table claims more than the file holds.
    writeFile(path(u"cut.dict.dz"), whole.first(whole.size() - 40));
    DictdDictionary cut;
    EXPECT_FALSE(cut.load(path(u"fixture.index"), path(u"cut.dict.dz")));
    // Cut inside the header.
    writeFile(path(u"head.dict.dz"), whole.first(20));
    DictdDictionary head;
    EXPECT_FALSE(head.load(path(u"fixture.index"), path(u"head.dict.dz")));
    // A plain gzip without the chunk table.
    writeFile(path(u"plain.dict.dz"), QByteArray("\x1F\x8B\x08\x00\0\0\0\0\x02\x03", 10) + whole.sliced(40));
    DictdDictionary plain;
    EXPECT_FALSE(plain.load(path(u"fixture.index"), path(u"plain.dict.dz")));
    // Chunks overwritten with noise: the layout reads, the text does not.
    QByteArray noisy = whole;
    // Overwrites 112 bytes near the end and spares the last 8, the gzip checksum and length.
    for (qsizetype i = noisy.size() - 120; i < noisy.size() - 8; ++i)
        noisy[i] = char(0xA5 ^ i);
    writeFile(path(u"noisy.dict.dz"), noisy);
    DictdDictionary damaged;
    // load() must succeed here, since damage inside a chunk comes to light only when an entry in
    // it is read.
    ASSERT_TRUE(damaged.load(path(u"fixture.index"), path(u"noisy.dict.dz")));
    EXPECT_EQ(damaged.entries(u"apple").size(), 2);  // in the first chunks, whole
    // Either no entry or the exact text passes: with an empty list the loop does not run, but
    // garbled text fails.
    for (const QString& text : damaged.entries(u"only english"))
        EXPECT_EQ(text, entries[5].second);
}

TEST_F(DictdReader, MissingFilesAreNoDictionary)
{
    DictdDictionary dictionary;
    // One file is missing at a time, so each alone must make load() fail.
    EXPECT_FALSE(dictionary.load(path(u"none.index"), path(u"fixture.dict.dz")));
    EXPECT_FALSE(dictionary.load(path(u"fixture.index"), path(u"none.dict.dz")));
}
