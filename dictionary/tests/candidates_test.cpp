#include "dictionary/dictionaries.h"
#include "dictionary/dictionaryloader.h"
#include "dictionary/tests/dictionaryfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString edictText = QStringLiteral(
    "林檎 [りんご] /(n) (1) apple/(2) apple tree/(P)/\n"
    "アップル /(n) apple/Apple (company)/\n"
    "苹果 [へいか] /(n) (obsc) apple (fruit)/\n"
    "書 [しょ] /(n) calligraphy/book/letter/\n"
    "本 [ほん] /(n) (1) book/volume/script/(P)/\n"
    "帳 [ちょう] /(n) book/notebook/\n"
    "書物 [しょもつ] /(n) book/volume/(P)/\n"
    "書籍 [しょせき] /(n) book/publication/(P)/\n"
    "図書 [としょ] /(n) books/(P)/\n"
    "冊子 [さっし] /(n) booklet/(uk) book/\n"
    "走る [はしる] /(v5r) (1) to run/(2) to travel/(P)/\n"
    "運営 [うんえい] /(n,vs) management/running/to run (a business)/(P)/\n"
    "猫 [ねこ] /(n) (1) cat/(P)/\n");

const std::vector<std::pair<QString, QString>> freedictEntries = {
    {QStringLiteral("apple"), QStringLiteral("apple <n>\n1. 林檎, 苹果, りんご\nfruit\n")},
    {QStringLiteral("run"), QStringLiteral("run <v>\n1. 走る, 駆ける\nto move quickly\n2. 運営する\nto manage\n")},
    {QStringLiteral("beautiful"), QStringLiteral("beautiful <adj>\n綺麗, 美しい, 素敵\npossessing charm\n")},
    {QStringLiteral("cat"), QStringLiteral("cat <n>\n猫, ネコ\nanimal\n")},
};

QStringList texts(const std::vector<Candidate>& candidates)
{
    QStringList out;
    for (const Candidate& c : candidates)
        out << c.text;
    return out;
}

class Candidates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        writeFile(folder.filePath(u"edict"_qs), toEucJp(edictText));
        const DictdFixture dictd = makeDictd(freedictEntries);
        writeFile(folder.filePath(u"eng-jpn.index"_qs), dictd.index);
        writeFile(folder.filePath(u"eng-jpn.dict.dz"_qs), makeDictzip(dictd.data, 40));
        files = {folder.filePath(u"edict"_qs), folder.filePath(u"eng-jpn.index"_qs), folder.filePath(u"eng-jpn.dict.dz"_qs)};
    }
    QTemporaryDir folder;
    DictionaryFiles files;
};
}

TEST_F(Candidates, TypedEnglishGivesMeaningsLikeliestFirst)
{
    Dictionaries dictionaries;
    ASSERT_TRUE(dictionaries.load(files));
    ASSERT_TRUE(dictionaries.hasEdict() && dictionaries.hasDictd());
    struct Case { const char16_t* word; QStringList candidates; };
    const Case cases[] = {
        // Common with the word as first gloss; then the other first glosses (苹果's
        // "(obsc) apple (fruit)" is apple without its tags), the one FreeDict also
        // gives before the transliteration in katakana; then FreeDict's りんご, which
        // EDICT did not give. No meaning twice.
        {u"apple", {u"林檎"_qs, u"苹果"_qs, u"アップル"_qs, u"りんご"_qs}},
        // Five at most: 本, 書物 and 書籍 (common, first), 帳 (first), then of the
        // other glosses 書 before 冊子 in file order, and no room for 冊子.
        {u"book", {u"本"_qs, u"書物"_qs, u"書籍"_qs, u"帳"_qs, u"書"_qs}},
        {u"BOOK", {u"本"_qs, u"書物"_qs, u"書籍"_qs, u"帳"_qs, u"書"_qs}},
        {u"ｂｏｏｋ", {u"本"_qs, u"書物"_qs, u"書籍"_qs, u"帳"_qs, u"書"_qs}},
        // "to run" of 運営 comes after the first glosses; FreeDict adds 駆ける and 運営する.
        {u"run", {u"走る"_qs, u"運営"_qs, u"駆ける"_qs, u"運営する"_qs}},
        // Only in FreeDict.
        {u"beautiful", {u"綺麗"_qs, u"美しい"_qs, u"素敵"_qs}},
        {u"cat", {u"猫"_qs, u"ネコ"_qs}},
        {u"books", {u"図書"_qs}},
        {u"dog", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(dictionaries.candidates(c.word)), c.candidates) << QString::fromUtf16(c.word).toStdString();
    // A headword in kanji comes with its reading, one in kana or from FreeDict without.
    const std::vector<Candidate> apple = dictionaries.candidates(u"apple");
    EXPECT_EQ(apple[0], (Candidate{u"林檎"_qs, u"りんご"_qs}));
    EXPECT_EQ(apple[2], (Candidate{u"アップル"_qs, {}}));
    EXPECT_EQ(apple[3], (Candidate{u"りんご"_qs, {}}));
}

TEST_F(Candidates, EachDictionaryAloneAndTheirSources)
{
    Dictionaries edictOnly;
    ASSERT_TRUE(edictOnly.load({files.edict, {}, {}}));
    // Without FreeDict's senses, katakana still comes last within a rank.
    EXPECT_EQ(texts(edictOnly.candidates(u"apple")), (QStringList{u"林檎"_qs, u"苹果"_qs, u"アップル"_qs}));
    EXPECT_EQ(dictionarySourceNotes(edictOnly).size(), 1);
    EXPECT_TRUE(dictionarySourceNotes(edictOnly)[0].contains(u"CC BY-SA 4.0"_qs));

    Dictionaries freedictOnly;
    ASSERT_TRUE(freedictOnly.load({{}, files.dictdIndex, files.dictdData}));
    EXPECT_EQ(texts(freedictOnly.candidates(u"apple")), (QStringList{u"林檎"_qs, u"苹果"_qs, u"りんご"_qs}));
    EXPECT_TRUE(dictionarySourceNotes(freedictOnly)[0].contains(u"CC BY-SA 3.0"_qs));

    Dictionaries none;
    EXPECT_TRUE(none.load({}));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(dictionarySourceNotes(none).isEmpty());
}

TEST_F(Candidates, InstalledFilesAreFoundWhereThePackagesPutThem)
{
    QDir(folder.path()).mkpath(u"share/edict"_qs);
    QDir(folder.path()).mkpath(u"share/dictd"_qs);
    const QString share = folder.filePath(u"share"_qs);
    EXPECT_FALSE(installedDictionaryFiles(share).any());
    // An index without its data is no dictionary.
    writeFile(share + u"/dictd/freedict-eng-jpn.index"_qs, "a\tA\tB\n");
    EXPECT_FALSE(installedDictionaryFiles(share).any());
    writeFile(share + u"/dictd/freedict-eng-jpn.dict"_qs, "x");
    EXPECT_EQ(installedDictionaryFiles(share).dictdData, share + u"/dictd/freedict-eng-jpn.dict"_qs);
    writeFile(share + u"/dictd/freedict-eng-jpn.dict.dz"_qs, "x");
    writeFile(share + u"/edict/edict"_qs, "x");
    const DictionaryFiles found = installedDictionaryFiles(share);
    EXPECT_EQ(found.dictdData, share + u"/dictd/freedict-eng-jpn.dict.dz"_qs);
    EXPECT_EQ(found.edict, share + u"/edict/edict"_qs);
}

TEST_F(Candidates, TheLoaderReadsOffTheCallingThreadAndReportsOnce)
{
    DictionaryLoader loader;
    QSignalSpy ready(&loader, &DictionaryLoader::ready);
    loader.start(files);
    ASSERT_TRUE(ready.wait(5000));
    const auto dictionaries = ready.at(0).at(0).value<std::shared_ptr<const Dictionaries>>();
    ASSERT_TRUE(dictionaries);
    EXPECT_EQ(texts(dictionaries->candidates(u"cat")), (QStringList{u"猫"_qs, u"ネコ"_qs}));

    // Destroyed while it reads: the read stops, nothing is reported, nothing hangs.
    auto early = std::make_unique<DictionaryLoader>();
    QSignalSpy never(early.get(), &DictionaryLoader::ready);
    early->start(files);
    early.reset();
    EXPECT_EQ(never.size(), 0);
}
