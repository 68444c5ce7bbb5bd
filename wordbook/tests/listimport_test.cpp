#include "formats/listentries.h"
#include "formats/rtfwriter.h"
#include "testsupport/errorof.h"
#include "testsupport/filebytes.h"
#include "wordbook/listimport.h"
#include "wordbook/wordbook.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

const QString readMessage = QStringLiteral("ストリームからの読み込みに失敗しました");

QString openMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\". %2 は開けません").arg(path, reason);
}

struct ImportCase
{
    const char* name;
    QByteArray content;
    QStringList entries;
};

class ListImport : public testing::TestWithParam<ImportCase> {};

TEST_P(ListImport, ReadsTheFileAsEntries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.txt"));
    writeBytes(path, GetParam().content);

    const QStringList entries = readListFile(path);
    EXPECT_EQ(entries, GetParam().entries);
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.contains(u'\r') || entry.contains(u'\n')) << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(TabSeparated, ListImport, testing::Values(
    ImportCase{"Tsv", "apple\t\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\nbook\t\xe6\x9c\xac\n", {"apple_りんご", "book_本"}},
    ImportCase{"HeaderRowIsAnEntry", "English\tJapanese\r\napple\t\xe3\x82\x8a\r\n", {"English_Japanese", "apple_り"}},
    ImportCase{"ThirdColumnStaysAfterATab", "apple\t\xe3\x82\x8a\tfruit\n", {"apple_り\tfruit"}},
    // The file is tab-separated: its commas are text, also in a line without a TAB.
    ImportCase{"CommasAreTextInATabSeparatedFile", "see you, later\tmatane\nHello, world\n",
               {"see you, later_matane", "Hello, world"}},
    ImportCase{"QuotedFieldWithTabAndLineBreak", "\"a\tb\nc\"\td\n", {"a\tb c_d"}},
    ImportCase{"EmptyEnglish", "\tonly\n", {"_only"}},
    ImportCase{"RowsOfEmptyCellsSkipped", "a\tb\n\t\n \t \t\n\n", {"a_b"}},
    ImportCase{"Utf16LeWithBom", utf16le(u"apple\tりんご\r\nsmile\t😀\r\n"_qs), {"apple_りんご", "smile_😀"}},
    ImportCase{"Cp932", "soft\t\x83\x5c\x83\x74\x83\x67\r\nda\t\x83\x5f\r\n", {"soft_ソフト", "da_ダ"}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CommaSeparated, ListImport, testing::Values(
    ImportCase{"Csv", "apple,\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\r\nbook,\xe6\x9c\xac", {"apple_りんご", "book_本"}},
    ImportCase{"Cp932", "apple,\x82\xe8\x82\xf1\x82\xb2\r\n\x83\x5c\x83\x74\x83\x67,soft\r\n",
               {"apple_りんご", "ソフト_soft"}},
    ImportCase{"Utf8WithBom", "\xEF\xBB\xBF" "English,Japanese\r\ncat,\xe7\x8c\xab\r\n", {"English_Japanese", "cat_猫"}},
    ImportCase{"OnlyTheFirstCommaSeparates", "apple,\xe3\x82\x8a,fruit,red\n", {"apple_り,fruit,red"}},
    ImportCase{"CommaInQuotes", "\"apple, red\",\"aka, ringo\"\n", {"apple, red_aka, ringo"}},
    ImportCase{"DoubledQuoteIsAQuote", "\"say \"\"hi\"\"\",aisatsu\n\"\"\"\",quote\n", {"say \"hi\"_aisatsu", "\"_quote"}},
    ImportCase{"LineBreaksInQuotesBecomeSpaces", "\"line\nbreak\",kaigyo\r\n\"a\r\nb\rc\",d\n\"e\r\n\r\nf\",g\n",
               {"line break_kaigyo", "a b c_d", "e  f_g"}},
    ImportCase{"EmptyQuotedField", "\"\",x\nw,\"\"\n", {"_x", "w_"}},
    ImportCase{"QuotedTabMakesNoTabSeparatedFile", "\"a\tb\",c\n", {"a\tb_c"}},
    ImportCase{"TextAfterClosingQuote", "\"big\" apple,nyc\n", {"big apple_nyc"}},
    ImportCase{"QuoteInsideAFieldIsText", "5\" disk,x\n", {"5\" disk_x"}},
    // A quote never closed is text, so it cannot swallow the rest of the file.
    ImportCase{"UnclosedQuote", "\"apple,ringo\nbook,hon\n", {"\"apple_ringo", "book_hon"}},
    // ... while quotes at the start of two lines pair up, as the format says.
    ImportCase{"QuotesPairAcrossLines", "\"apple,ringo\nbook\",hon\n", {"apple,ringo book_hon"}},
    ImportCase{"TrailingEmptyFieldsDropped", "apple,ringo,,\nbanana,\n", {"apple_ringo", "banana_"}},
    ImportCase{"OneField", "apple\nbook\n", {"apple", "book"}},
    ImportCase{"BlankLinesAndEmptyRowsSkipped", "apple,ringo\n\n,,\n  \r\n\"\",\"\"\nbook,hon", {"apple_ringo", "book_hon"}},
    ImportCase{"DosEndOfFileMark", "apple,ringo\r\n\x1a", {"apple_ringo"}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(WordBooks, ListImport, testing::Values(
    ImportCase{"Rtf", writeRtf({"apple_りんご", "", "ソ_so, \"comma\"", "a\tb_tab", "  "}),
               {"apple_りんご", "ソ_so, \"comma\"", "a\tb_tab"}},
    ImportCase{"RtfAfterUtf8Bom", "\xEF\xBB\xBF" + writeRtf({"x_y"}), {"x_y"}},
    // Plain text in the word book's own form: commas and quotes are its text.
    ImportCase{"PlainWordBook", "I see_\xe3\x82\x8f, naruhodo\n\n\"quote\"_inyo\n", {"I see_わ, naruhodo", "\"quote\"_inyo"}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Nothing, ListImport, testing::Values(
    ImportCase{"EmptyFile", "", {}},
    ImportCase{"OnlyBlankLines", "\n\r\n  \n", {}},
    ImportCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
    ImportCase{"EmptyRtf", writeRtf({}), {}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

struct BinaryCase
{
    const char* name;
    QByteArray content;
};

class ListImportOfBinary : public testing::TestWithParam<BinaryCase> {};

TEST_P(ListImportOfBinary, FailsWithTheReadMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    writeBytes(path, GetParam().content);
    EXPECT_EQ(errorOf([&] { readListFile(path); }), readMessage);
}

INSTANTIATE_TEST_SUITE_P(Table, ListImportOfBinary, testing::Values(
    BinaryCase{"Picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 24)},
    BinaryCase{"ControlCharacters", "apple\x01\x02,ringo\n"},
    BinaryCase{"NulAfterTheFirstBytesRead", QByteArray(100000, 'a') + QByteArray(1, '\0') + "b,c\n"},
    BinaryCase{"Utf16HoldingNul", utf16le(u"apple\tringo\r\n"_qs + QChar(0) + u"x"_qs)},
    BinaryCase{"Utf16WithoutByteOrderMark", QByteArray("a\0p\0,\0b\0", 8)}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return std::string(info.param.name); });

TEST(ListImport, MissingFileFailsWithTheOpenMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone.csv"));
    EXPECT_EQ(errorOf([&] { readListFile(path); }), openMessage(path, QStringLiteral("そのようなファイルやディレクトリはありません")));
}

TEST(ListImport, FolderFailsWithTheOpenMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("words")));
    const QString path = folder.filePath(QStringLiteral("words"));
    EXPECT_EQ(errorOf([&] { readListFile(path); }), openMessage(path, QStringLiteral("ディレクトリです")));
}

#ifdef Q_OS_UNIX
TEST(ListImport, PipeIsNeverRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.tsv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(errorOf([&] { readListFile(path); }), openMessage(path, QStringLiteral("通常のファイルではありません")));
}

TEST(ListImport, FileThatCannotBeReadFailsWithTheReadMessage)
{
    // Reading a process's own memory at offset 0 fails after a good open.
    EXPECT_EQ(errorOf([] { readListFile(QStringLiteral("/proc/self/mem")); }), readMessage);
}
#endif

TEST(ListImport, QuoteNeverClosedBeforeALongListLeavesEveryLineAnEntry)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quote.csv"));
    QByteArray content = "\"";
    for (int i = 0; i < 100000; ++i)
        content += "a,b\n";
    writeBytes(path, content);

    const QStringList entries = readListFile(path);
    ASSERT_EQ(entries.size(), 100000);
    EXPECT_EQ(entries.first(), QStringLiteral("\"a_b"));
    EXPECT_EQ(entries.last(), QStringLiteral("a_b"));
}

TEST(ListEntries, LongQuotedFieldAcrossManyLinesIsOneEntry)
{
    QByteArray content = "\"";
    for (int i = 0; i < 1000; ++i)
        content += "w\r\n";
    content += "\",x\ny,z\n";
    const QStringList entries = listEntries(content);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].size(), 1000 * 2 + 2);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("w w w")));
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral("w _x")));
    EXPECT_EQ(entries[1], QStringLiteral("y_z"));
}

} // namespace

namespace {

TEST(AppendListFile, AppendsTheEntriesAsOneUndoStep)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    writeBytes(path, "apple,\"りんご, 林檎\"\r\n\r\nrun,走る\r\n");
    QTextDocument document;
    document.setPlainText(QStringLiteral("dog_犬\n"));
    WordBook book(&document);

    EXPECT_EQ(appendListFile(book, path), 2);

    EXPECT_EQ(book.lines(), (QStringList{"dog_犬", "apple_りんご, 林檎", "run_走る"}));
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("dog_犬\n"));
}

TEST(AppendListFile, FileThatCannotBeReadLeavesTheWordBookAsItWas)
{
    QTemporaryDir folder;
    const QString binary = folder.filePath(QStringLiteral("picture.png"));
    writeBytes(binary, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("dog_犬\n"));
    WordBook book(&document);

    EXPECT_EQ(errorOf([&] { appendListFile(book, binary); }), readMessage);
    EXPECT_EQ(errorOf([&] { appendListFile(book, missing); }), openMessage(missing, QStringLiteral("そのようなファイルやディレクトリはありません")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("dog_犬\n"));
    EXPECT_FALSE(document.isUndoAvailable());
}

} // namespace
