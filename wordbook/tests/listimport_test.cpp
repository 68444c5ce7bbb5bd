/*
 * Checks how readListFile turns a list file into word book entries, one single-line string each,
 * and how appendListFile puts such entries into a WordBookDocument. The parameterized tests write
 * raw bytes to a temporary file, read it back, and compare either the entries or the error text.
 * The tables cover tab-separated and comma-separated text, word books as RTF or plain text, files
 * that yield nothing, and binary data. One test calls listEntries directly on bytes, and the last
 * ones check that an append is one undo step and that a failed one leaves the document alone.
 */
#include "formats/listentries.h"
#include "formats/rtfwriter.h"
#include "testsupport/errorof.h"
#include "testsupport/filebytes.h"
#include "wordbook/listimport.h"
#include "wordbook/wordbookdocument.h"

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

// WriteBom puts the byte order mark in front of the text. UTF-16 bytes without the mark are
// refused, as Utf16WithoutByteOrderMark shows with an array made by hand.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Unlike the open message, this one names no file. Tests compare it whole, so a change of wording
// in the program has to be made here too.
const QString readMessage = QStringLiteral("ストリームからの読み込みに失敗しました");

QString openMessage(const QString& path, const QString& reason)
{
    // Both places are filled by one arg call, so a "%2" that happened to stand in the path would
    // not be replaced by the reason.
    return QStringLiteral("ファイル \"%1\". %2 は開けません").arg(path, reason);
}

struct ImportCase
{
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores. "Cp932" may appear in two tables because their
    // prefixes differ.
    const char* name;
    // A plain literal converts up to its first NUL, which is enough here because none of these
    // cases holds one.
    QByteArray content;
    QStringList entries;
};

class ListImport : public testing::TestWithParam<ImportCase> {};

TEST_P(ListImport, ReadsTheFileAsEntries)
{
    QTemporaryDir folder;
    // Tab-separated, comma-separated and RTF cases all use this one name, so the kind of list has
    // to be found from the content, not from the extension.
    const QString path = folder.filePath(QStringLiteral("list.txt"));
    writeBytes(path, GetParam().content);

    const QStringList entries = readListFile(path);
    EXPECT_EQ(entries, GetParam().entries);
    // The word book holds one entry per line, so a line break left inside an entry would cut it in
    // two when it is appended.
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.contains(u'\r') || entry.contains(u'\n')) << entry.toStdString();
}

// A TAB outside quotes makes the file tab-separated. The first TAB becomes the "_" and later ones
// stay: "apple", "り", "fruit" give "apple_り" plus TAB plus "fruit". In the Cp932 case the second
// byte of ダ is 0x5F, the code of "_", so the text must be decoded before separators are looked
// for.
INSTANTIATE_TEST_SUITE_P(TabSeparated, ListImport, testing::Values(
    ImportCase{"Tsv", "apple\t\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\nbook\t\xe6\x9c\xac\n", {u"apple_りんご"_qs, u"book_本"_qs}},
    ImportCase{"HeaderRowIsAnEntry", "English\tJapanese\r\napple\t\xe3\x82\x8a\r\n", {u"English_Japanese"_qs, u"apple_り"_qs}},
    ImportCase{"ThirdColumnStaysAfterATab", "apple\t\xe3\x82\x8a\tfruit\n", {u"apple_り\tfruit"_qs}},
    // The file is tab-separated: its commas are text, also in a line without a TAB.
    ImportCase{"CommasAreTextInATabSeparatedFile", "see you, later\tmatane\nHello, world\n",
               {u"see you, later_matane"_qs, u"Hello, world"_qs}},
    ImportCase{"QuotedFieldWithTabAndLineBreak", "\"a\tb\nc\"\td\n", {u"a\tb c_d"_qs}},
    ImportCase{"EmptyEnglish", "\tonly\n", {u"_only"_qs}},
    ImportCase{"RowsOfEmptyCellsSkipped", "a\tb\n\t\n \t \t\n\n", {u"a_b"_qs}},
    ImportCase{"Utf16LeWithBom", utf16le(u"apple\tりんご\r\nsmile\t😀\r\n"_qs), {u"apple_りんご"_qs, u"smile_😀"_qs}},
    ImportCase{"Cp932", "soft\t\x83\x5c\x83\x74\x83\x67\r\nda\t\x83\x5f\r\n", {u"soft_ソフト"_qs, u"da_ダ"_qs}}),
    [](const testing::TestParamInfo<ImportCase>& testInfo) { return std::string(testInfo.param.name); });

// The first comma becomes the "_". In quotes, CR LF, CR and LF each turn into one space, so "e",
// two CR LF and "f" give "e  f" with two spaces. Trailing empty fields go, but the second field
// stays even when empty: "banana," gives "banana_". The literal in Utf8WithBom is split after \xBF
// because the "E" of "English" would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(CommaSeparated, ListImport, testing::Values(
    ImportCase{"Csv", "apple,\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\r\nbook,\xe6\x9c\xac", {u"apple_りんご"_qs, u"book_本"_qs}},
    ImportCase{"Cp932", "apple,\x82\xe8\x82\xf1\x82\xb2\r\n\x83\x5c\x83\x74\x83\x67,soft\r\n",
               {u"apple_りんご"_qs, u"ソフト_soft"_qs}},
    ImportCase{"Utf8WithBom", "\xEF\xBB\xBF" "English,Japanese\r\ncat,\xe7\x8c\xab\r\n", {u"English_Japanese"_qs, u"cat_猫"_qs}},
    ImportCase{"OnlyTheFirstCommaSeparates", "apple,\xe3\x82\x8a,fruit,red\n", {u"apple_り,fruit,red"_qs}},
    ImportCase{"CommaInQuotes", "\"apple, red\",\"aka, ringo\"\n", {u"apple, red_aka, ringo"_qs}},
    ImportCase{"DoubledQuoteIsAQuote", "\"say \"\"hi\"\"\",aisatsu\n\"\"\"\",quote\n", {u"say \"hi\"_aisatsu"_qs, u"\"_quote"_qs}},
    ImportCase{"LineBreaksInQuotesBecomeSpaces", "\"line\nbreak\",kaigyo\r\n\"a\r\nb\rc\",d\n\"e\r\n\r\nf\",g\n",
               {u"line break_kaigyo"_qs, u"a b c_d"_qs, u"e  f_g"_qs}},
    ImportCase{"EmptyQuotedField", "\"\",x\nw,\"\"\n", {u"_x"_qs, u"w_"_qs}},
    ImportCase{"QuotedTabMakesNoTabSeparatedFile", "\"a\tb\",c\n", {u"a\tb_c"_qs}},
    ImportCase{"QuotedTabAfterACommaMakesNoTabSeparatedFile", "x,\"a\tb\"\r\n\"c\td\",\"e\t\"\r\n",
               {u"x_a\tb"_qs, u"c\td_e\t"_qs}},
    // Lines that each hold a "_" only inside quoted fields are a table's, not a word book's.
    ImportCase{"UnderscoresOnlyInQuotedFields", "a,\"b_c\"\r\n\"d\",\"_\"\r\n", {u"a_b_c"_qs, u"d__"_qs}},
    ImportCase{"UnderscoreOutsideQuotesKeepsAWordBook", "\"a\",b_c\r\n", {u"\"a\",b_c"_qs}},
    ImportCase{"TextAfterClosingQuote", "\"big\" apple,nyc\n", {u"big apple_nyc"_qs}},
    ImportCase{"QuoteInsideAFieldIsText", "5\" disk,x\n", {u"5\" disk_x"_qs}},
    // A quote never closed is text, so it cannot swallow the rest of the file.
    ImportCase{"UnclosedQuote", "\"apple,ringo\nbook,hon\n", {u"\"apple_ringo"_qs, u"book_hon"_qs}},
    // ... while quotes at the start of two lines pair up, as the format says.
    ImportCase{"QuotesPairAcrossLines", "\"apple,ringo\nbook\",hon\n", {u"apple,ringo book_hon"_qs}},
    ImportCase{"TrailingEmptyFieldsDropped", "apple,ringo,,\nbanana,\n", {u"apple_ringo"_qs, u"banana_"_qs}},
    ImportCase{"OneField", "apple\nbook\n", {u"apple"_qs, u"book"_qs}},
    ImportCase{"BlankLinesAndEmptyRowsSkipped", "apple,ringo\n\n,,\n  \r\n\"\",\"\"\nbook,hon", {u"apple_ringo"_qs, u"book_hon"_qs}},
    ImportCase{"DosEndOfFileMark", "apple,ringo\r\n\x1a", {u"apple_ringo"_qs}}),
    [](const testing::TestParamInfo<ImportCase>& testInfo) { return std::string(testInfo.param.name); });

// Lines already in the word book's form pass through unsplit, with their commas, quotes and TABs.
// The empty and the blank line given to writeRtf are dropped, leaving three entries of five.
INSTANTIATE_TEST_SUITE_P(WordBooks, ListImport, testing::Values(
    ImportCase{"Rtf", writeRtf({u"apple_りんご"_qs, u""_qs, u"ソ_so, \"comma\""_qs, u"a\tb_tab"_qs, u"  "_qs}),
               {u"apple_りんご"_qs, u"ソ_so, \"comma\""_qs, u"a\tb_tab"_qs}},
    ImportCase{"RtfAfterUtf8Bom", "\xEF\xBB\xBF" + writeRtf({u"x_y"_qs}), {u"x_y"_qs}},
    // Plain text in the word book's own form: commas and quotes are its text.
    ImportCase{"PlainWordBook", "I see_\xe3\x82\x8f, naruhodo\n\n\"quote\"_inyo\n", {u"I see_わ, naruhodo"_qs, u"\"quote\"_inyo"_qs}}),
    [](const testing::TestParamInfo<ImportCase>& testInfo) { return std::string(testInfo.param.name); });

// A file without entries is no error: the result is an empty list.
INSTANTIATE_TEST_SUITE_P(Nothing, ListImport, testing::Values(
    ImportCase{"EmptyFile", "", {}},
    ImportCase{"OnlyBlankLines", "\n\r\n  \n", {}},
    ImportCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", {}},
    ImportCase{"EmptyRtf", writeRtf({}), {}}),
    [](const testing::TestParamInfo<ImportCase>& testInfo) { return std::string(testInfo.param.name); });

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

// Control characters and NULs mark a file as binary, wherever they stand: one case has its NUL
// behind 100000 ordinary bytes, so a check of the beginning alone would miss it. In
// Utf16HoldingNul the text is valid UTF-16 with its mark, and the NUL is a character of the
// decoded text.
INSTANTIATE_TEST_SUITE_P(Table, ListImportOfBinary, testing::Values(
    BinaryCase{"Picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 24)},
    BinaryCase{"ControlCharacters", "apple\x01\x02,ringo\n"},
    BinaryCase{"NulAfterTheFirstBytesRead", QByteArray(100000, 'a') + QByteArray(1, '\0') + "b,c\n"},
    BinaryCase{"Utf16HoldingNul", utf16le(u"apple\tringo\r\n"_qs + QChar(0) + u"x"_qs)},
    BinaryCase{"Utf16WithoutByteOrderMark", QByteArray("a\0p\0,\0b\0", 8)}),
    [](const testing::TestParamInfo<BinaryCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(ListImport, MissingFileFailsWithTheOpenMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone.csv"));
    EXPECT_EQ(errorOf([&] { readListFile(path); }), openMessage(path, QStringLiteral("そのようなファイルやディレクトリはありません")));
}

TEST(ListImport, FolderFailsWithTheOpenMessage)
{
    QTemporaryDir folder;
    // The path must exist as a folder; otherwise the reason would be the one for a missing file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("words")));
    const QString path = folder.filePath(QStringLiteral("words"));
    EXPECT_EQ(errorOf([&] { readListFile(path); }), openMessage(path, QStringLiteral("ディレクトリです")));
}

#ifdef Q_OS_UNIX
// Opening a pipe for reading normally waits for a writer, and none comes here. An import that
// opened it that way would hang instead of failing.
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

// The quote at the very start has no partner in 100000 lines, so it counts as text and the commas
// and line breaks after it keep their meaning. Only the first entry carries the quote.
TEST(ListImport, QuoteNeverClosedBeforeALongListLeavesEveryLineAnEntry)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quote.csv"));
    QByteArray content = "\"";
    for (int i = 0; i < 100000; ++i)
        content += "a,b\n";
    writeBytes(path, content);

    const QStringList entries = readListFile(path);
    // ASSERT stops the test here on a wrong size, since first() and last() must not be called on
    // an empty list.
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
    // Each "w" and its CR LF become "w" and one space, 2 characters for each of 1000 lines; "_x"
    // adds the last 2, which makes 2002.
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
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QStringLiteral("dog_犬\n"));

    // The blank line in the file gives no entry, so two are added.
    EXPECT_EQ(appendListFile(book, path).added.size(), 2);

    EXPECT_EQ(book.lines(), (QStringList{u"dog_犬"_qs, u"apple_りんご, 林檎"_qs, u"run_走る"_qs}));
    // A single undo has to remove both entries. Setting the plain text started a fresh undo
    // history, so there is no earlier step it could take back instead.
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("dog_犬\n"));
}

// Both kinds of failure, unreadable content and a file that is not there, must come before the
// document is touched.
TEST(AppendListFile, FileThatCannotBeReadLeavesTheWordBookAsItWas)
{
    QTemporaryDir folder;
    const QString binary = folder.filePath(QStringLiteral("picture.png"));
    writeBytes(binary, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    WordBookDocument book;
    QTextDocument& document = *book.document();
    document.setPlainText(QStringLiteral("dog_犬\n"));

    EXPECT_EQ(errorOf([&] { appendListFile(book, binary); }), readMessage);
    EXPECT_EQ(errorOf([&] { appendListFile(book, missing); }), openMessage(missing, QStringLiteral("そのようなファイルやディレクトリはありません")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("dog_犬\n"));
    // The text alone would not show an edit that was made and then reversed; an undo step left
    // behind would.
    EXPECT_FALSE(document.isUndoAvailable());
}

} // namespace
