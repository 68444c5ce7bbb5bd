/*
 * Checks how word book files are loaded, saved and kept on disk by calling the file functions in
 * temporary folders and comparing the bytes, lines, folder listings and Japanese error texts that
 * result. Loading picks among RTF, UTF-8, UTF-16 and CP932 and reports whether a save would change
 * the file; table-driven cases pin down both answers. Saving puts a new file in place of the old
 * one, so the failure tests compare the old bytes and look for leftover files. Kept copies,
 * recovery files and autosave copies are mostly read back through the same loader. Where a call
 * needs another user or a file size limit, it runs in a child process that reports through its
 * exit code. The RecoveryFile fixture points the data folder elsewhere through the environment,
 * which the whole process shares.
 */
#include "formats/error.h"
#include "formats/linesort.h"
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/keptcopies.h"
#include "learnerfiles/recovery.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/errorof.h"
#include "testsupport/filebytes.h"
#include "testsupport/recoveryplaces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#endif
#ifdef Q_OS_LINUX
#include "testsupport/nonregularfile.h"
#endif
#ifdef Q_OS_UNIX

#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#endif

namespace {

// The expected text when a file cannot be created. Both values go into one arg() call, which fills
// the places in a single pass, so a "%2" inside a path would stay as it is.
QString createMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(path, reason);
}

// Lines chosen for what can go wrong on the way to RTF and back: an empty line, a character whose
// second CP932 byte is the underscore (ダ is 83 5F), RTF's own signs, a tab, characters outside
// CP932, a very long line and a duplicate. They are deliberately out of sorted order, so a round
// trip that gives back the same list also shows that saving neither sorts nor merges lines.
const QStringList sampleLines = {
    QStringLiteral(""),
    QStringLiteral("apple_りんご"),
    QStringLiteral("ダ_da"),
    QStringLiteral("brace{}\\_記号"),
    QStringLiteral("tab\there_タブ"),
    QStringLiteral("café_\U0001F600 絵文字"),
    QStringLiteral("long_") + QString(6000, QChar(u'長')),
    QStringLiteral("apple_りんご"),
};

TEST(WordBookFileExists, OnlyForAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    EXPECT_FALSE(wordBookFileExists(path));
    // A folder takes the very name of the word book. It must be removed again before the file can
    // be written under that name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("mimi.ttk")));
    EXPECT_FALSE(wordBookFileExists(path));
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("mimi.ttk")));
    // An empty file counts as existing: the answer depends on the kind of entry, not on its
    // content.
    writeBytes(path, "");
    EXPECT_TRUE(wordBookFileExists(path));
}

// --- load ---

// A file's bytes and the lines read from it.
struct ContentCase
{
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    QByteArray content;
    QStringList lines;
};

class PlainTextLoad : public testing::TestWithParam<ContentCase> {};

TEST_P(PlainTextLoad, ReadsLinesOfAFileThatIsNoRtf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, GetParam().content);
    EXPECT_EQ(loadWordBookFile(path), GetParam().lines);
}

// A line end closes a line and does not open another: "b_x\n\na_y\n" gives three lines, the middle
// one empty, and no fourth. CR LF counts as one line end. The order of the file is kept, b_x
// before a_y, because loading does not sort. A brace alone does not make a file RTF.
INSTANTIATE_TEST_SUITE_P(Table, PlainTextLoad, testing::Values(
    ContentCase{"LF", "b_x\n\na_y\n", {u"b_x"_qs, u""_qs, u"a_y"_qs}},
    ContentCase{"CRLF", "b_x\r\na_y", {u"b_x"_qs, u"a_y"_qs}},
    ContentCase{"CR", "b_x\ra_y\r", {u"b_x"_qs, u"a_y"_qs}},
    ContentCase{"Cp932", "apple_\x82\xe8\x82\xf1\x82\xb2\r\n\x83\x5f_da\r\n", {u"apple_りんご"_qs, u"ダ_da"_qs}},
    ContentCase{"BraceIsNoRtf", "{not rtf}\n", {u"{not rtf}"_qs}},
    ContentCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<ContentCase>& testInfo) { return std::string(testInfo.param.name); });

// Whether a save would write the file's own bytes again decides whether the
// original is kept before the first save.
struct ReadCase
{
    const char* name;
    QByteArray content;
    QStringList lines;
    // True if nothing of the file would be lost or changed by saving the lines just read. An empty
    // file counts as true as well, although saving no lines writes an RTF document.
    bool savesAsRead;
};

class WordBookRead : public testing::TestWithParam<ReadCase> {};

TEST_P(WordBookRead, TellsWhetherSavingWritesTheFileAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, GetParam().content);
    // Unlike loadWordBookFile, which gives the lines alone, readWordBookFile returns them together
    // with savesAsRead.
    const LoadedWordBook loaded = readWordBookFile(path);
    EXPECT_EQ(loaded.lines, GetParam().lines);
    EXPECT_EQ(loaded.savesAsRead, GetParam().savesAsRead);
}

// The rows with true are the writer's own output and the empty file. Equal lines are not enough:
// "TextAfterTheDocument" yields just a_y, yet a save would drop "lost?", and a BOM before the
// writer's own RTF would be dropped too. A byte that fits neither encoding becomes U+FFFD and the
// next line is still read. The BOM literals are split from a following letter such as the c of
// "cat", which would otherwise be taken as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Table, WordBookRead, testing::Values(
    ReadCase{"OwnRtf", writeRtf({u"a_y"_qs, u"b_x"_qs}), {u"a_y"_qs, u"b_x"_qs}, true},
    ReadCase{"OwnEmptyRtf", writeRtf({}), {}, true},
    ReadCase{"OtherWritersRtf", "{\\rtf1\\ansi{\\b a_y}\\par b_x\\par}", {u"a_y"_qs, u"b_x"_qs}, false},
    ReadCase{"TextAfterTheDocument", writeRtf({u"a_y"_qs}) + "lost?", {u"a_y"_qs}, false},
    ReadCase{"Utf8BomBeforeRtf", "\xEF\xBB\xBF" + writeRtf({u"a_y"_qs}), {u"a_y"_qs}, false},
    ReadCase{"PlainCp932", "apple_\x82\xe8\x82\xf1\x82\xb2\r\n", {u"apple_りんご"_qs}, false},
    ReadCase{"PlainUtf8", "apple_\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\nbook_\xe6\x9c\xac\n", {u"apple_りんご"_qs, u"book_本"_qs}, false},
    ReadCase{"PlainUtf8WithBom", "\xEF\xBB\xBF" "cat_\xe7\x8c\xab\n", {u"cat_猫"_qs}, false},
    ReadCase{"NeitherCp932NorUtf8", "a_\xff\nb_x\n", {u"a_\uFFFD"_qs, u"b_x"_qs}, false},
    ReadCase{"EmptyFile", "", {}, true}),
    [](const testing::TestParamInfo<ReadCase>& testInfo) { return std::string(testInfo.param.name); });

// --- the encoding of plain text ---

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    // QStringEncoder writes no byte order mark unless told to, and these cases are meant to be
    // files that begin with one.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Goes together with repeatedLines: called with the same count, one gives the file's bytes and the
// other the lines expected from them.
QByteArray repeated(const QByteArray& line, int times)
{
    QByteArray data;
    for (int i = 0; i < times; ++i)
        data += line;
    return data;
}

QStringList repeatedLines(const QString& line, int times)
{
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines.append(line);
    return lines;
}

// Ten lines in UTF-8 whose bytes are CP932 too (犬 e7 8a ac reads as 迥ｬ).
const QByteArray utf8AlsoCp932 =
    "dog_\xe7\x8a\xac\ncat_\xe7\x8c\xab\nwater_\xe6\xb0\xb4\nbird_\xe9\xb3\xa5\ntree_\xe6\x9c\xa8\n"
    "mountain_\xe5\xb1\xb1\nfire_\xe7\x81\xab\nbook_\xe6\x9c\xac\nflower_\xe8\x8a\xb1\nrain_\xe9\x9b\xa8\n";
// The UTF-8 reading is the expected one, although the bytes would pass as CP932 as well: when both
// fit, UTF-8 wins.
const QStringList utf8AlsoCp932Lines = {u"dog_犬"_qs, u"cat_猫"_qs, u"water_水"_qs, u"bird_鳥"_qs, u"tree_木"_qs,
                                        u"mountain_山"_qs, u"fire_火"_qs, u"book_本"_qs, u"flower_花"_qs, u"rain_雨"_qs};

class PlainTextEncoding : public testing::TestWithParam<ContentCase> {};

// Loaded, kept as the original, saved and loaded again: the lines survive, the
// original keeps the file's bytes.
TEST_P(PlainTextEncoding, DecidesTheEncodingAndSavesTheLinesBackAsRtf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, GetParam().content);

    const LoadedWordBook loaded = readWordBookFile(path);
    EXPECT_EQ(loaded.lines, GetParam().lines);
    // False in each row, since none is RTF and none is empty. Even the file that is only a BOM
    // counts: it has no lines, but its three bytes would not be written back.
    EXPECT_FALSE(loaded.savesAsRead);
    // The copy must be made before the save below, which replaces the bytes it is compared with.
    EXPECT_EQ(readBytes(keepOriginalFile(path)), GetParam().content);

    // The caller sorts; saving writes the lines in the order given.
    saveWordBookFile(path, sortedLines(loaded.lines));
    const LoadedWordBook saved = readWordBookFile(path);
    EXPECT_TRUE(isRtf(readBytes(path)));
    EXPECT_EQ(saved.lines, sortedLines(GetParam().lines));
    // After one save the file is the writer's own output, so a further load finds nothing that
    // saving would change.
    EXPECT_TRUE(saved.savesAsRead);
}

// The short rows show each encoding ruled out by a few bytes. B1 alone cannot start a UTF-8
// character, so it is the CP932 ｱ; E3 81 82 would leave 82 without its second byte in CP932, so it
// is the UTF-8 あ. In the long rows the 5000 filler lines of 13 bytes put 65,000 bytes before the
// deciding ones, so a check of the first 64,000 bytes would miss them. ソ is there because its
// second CP932 byte, 5C, is the backslash.
INSTANTIATE_TEST_SUITE_P(Table, PlainTextEncoding, testing::Values(
    ContentCase{"Utf8ThatIsAlsoCp932", utf8AlsoCp932, utf8AlsoCp932Lines},
    ContentCase{"Utf8WithBom", "\xEF\xBB\xBF" "apple_\xe3\x82\x8a\xe3\x82\x93\xe3\x81\x94\r\n",
                 {u"apple_りんご"_qs}},
    ContentCase{"Utf8BomBeforeAsciiOnly", "\xEF\xBB\xBF" "a_b\n", {u"a_b"_qs}},
    ContentCase{"Utf8BomOnly", "\xEF\xBB\xBF", {}},
    ContentCase{"Utf16LeWithBom", utf16(u"apple_りんご\r\nsmile_😀\r\nソ_\\"_qs, QStringConverter::Utf16LE),
                 {u"apple_りんご"_qs, u"smile_😀"_qs, u"ソ_\\"_qs}},
    ContentCase{"Utf16BeWithBom", utf16(u"apple_りんご\nsmile_😀\n"_qs, QStringConverter::Utf16BE),
                 {u"apple_りんご"_qs, u"smile_😀"_qs}},
    ContentCase{"Cp932ValidUtf8OnlyInAscii", "dog_inu\r\ncat_neko\r\n", {u"dog_inu"_qs, u"cat_neko"_qs}},
    ContentCase{"Cp932", "apple_\x82\xe8\x82\xf1\x82\xb2\r\n\x83\x5c\x83\x74\x83\x67_soft\r\n",
                 {u"apple_りんご"_qs, u"ソフト_soft"_qs}},
    ContentCase{"ShortCp932", "\xb1", {u"ｱ"_qs}},
    ContentCase{"ShortUtf8", "\xe3\x81\x82", {u"あ"_qs}},
    // The whole file decides, not its beginning: UTF-8 only at the very end ...
    ContentCase{"LongUtf8", repeated("word_meaning\n", 5000) + "dog_\xe7\x8a\xac\n",
                 repeatedLines(u"word_meaning"_qs, 5000) + QStringList{u"dog_犬"_qs}},
    // ... and CP932 whose beginning is valid UTF-8 (e7 8a ac), proved no UTF-8 at the end.
    ContentCase{"LongCp932", "\xe7\x8a\xac\n" + repeated("word_meaning\n", 5000) + "\x82\xa0\n",
                 QStringList{u"迥ｬ"_qs} + repeatedLines(u"word_meaning"_qs, 5000) + QStringList{u"あ"_qs}}),
    [](const testing::TestParamInfo<ContentCase>& testInfo) { return std::string(testInfo.param.name); });

// --- characters the CP932 table maps one way only ---

struct OneWayCase
{
    const char* name;
    QChar character;
    QChar sameCode;  // the character of the code it is mapped to
};

class OneWaySort : public testing::TestWithParam<OneWayCase> {};

// The character sorts among the lines of the character of its code, stays what it
// is in the file (written as \uN) and comes back as typed.
TEST_P(OneWaySort, SortsByItsCodeAndIsSavedAsTyped)
{
    const QString c = GetParam().character;
    const QString same = GetParam().sameCode;
    // With c and same sharing one code, the letter after them decides: a, b, c. If c sorted by its
    // Unicode value, its line would fall before or after both neighbours instead of between them.
    // The emoji, which CP932 cannot hold, comes last.
    const QStringList ascending = {same + u"a"_qs, c + u"b"_qs, same + u"c"_qs, u"\U0001F600"_qs};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));

    // Handed over in exactly the reverse order, so the expected result cannot come about without
    // sorting.
    saveWordBookFile(path, sortedLines({u"\U0001F600"_qs, same + u"c"_qs, c + u"b"_qs, same + u"a"_qs}));

    const QByteArray file = readBytes(path);
    EXPECT_TRUE(file.contains("\\u" + QByteArray::number(GetParam().character.unicode()) + "?b"))
        << file.constData();
    const LoadedWordBook loaded = readWordBookFile(path);
    EXPECT_EQ(loaded.lines, ascending);
    EXPECT_TRUE(loaded.savesAsRead);
    // Compares with exactly 1 and -1, so a compareLines that returned other positive or negative
    // numbers would fail here.
    EXPECT_EQ(compareLines(c + u"b"_qs, same + u"a"_qs), 1);
    EXPECT_EQ(compareLines(c + u"b"_qs, same + u"c"_qs), -1);
}

INSTANTIATE_TEST_SUITE_P(Table, OneWaySort, testing::Values(
    OneWayCase{"WaveDash", QChar(0x301C), QChar(0xFF5E)},
    OneWayCase{"EmDash", QChar(0x2014), QChar(0x2015)},
    OneWayCase{"MinusSign", QChar(0x2212), QChar(0xFF0D)},
    OneWayCase{"Yen", QChar(0x00A5), QChar(u'\\')},
    OneWayCase{"DoubleVerticalLine", QChar(0x2016), QChar(0x2225)},
    OneWayCase{"Cent", QChar(0x00A2), QChar(0xFFE0)},
    OneWayCase{"Pound", QChar(0x00A3), QChar(0xFFE1)},
    OneWayCase{"NotSign", QChar(0x00AC), QChar(0xFFE2)},
    OneWayCase{"Overline", QChar(0x203E), QChar(u'~')}),
    [](const testing::TestParamInfo<OneWayCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(KeepOriginalFile, CopiesToAFreeNameBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "apple_\xe3\x82\x8a\n");
    // Other bytes under the first name, so that copy can neither be reused nor overwritten; the
    // next free name is taken.
    writeBytes(path + QStringLiteral(".original"), "taken");

    EXPECT_EQ(keepOriginalFile(path), path + QStringLiteral(".original-2"));
    EXPECT_EQ(readBytes(path + QStringLiteral(".original-2")), readBytes(path));
    EXPECT_EQ(readBytes(path + QStringLiteral(".original")), QByteArray("taken"));
}

// One copy per content: the same bytes already kept under one of the names are not
// copied again, whatever else lies beside them.
TEST(KeepOriginalFile, CopiesEachContentOnce)
{
    const QByteArray content = "apple_\xe3\x82\x8a\n";
    struct Case
    {
        const char* name;
        QList<std::pair<const char*, QByteArray>> beside;  // name suffix, bytes
        const char* kept;
        // Files in the folder afterwards, the word book itself included.
        int files;
    };
    // The third row has a gap: .original-2 is free, but the same bytes lie in .original-3, so the
    // search must look past a free name before it settles on it. In the fourth, a kept file that
    // merely begins with the same bytes is no match. Names that only resemble the pattern do not
    // count: with .original.bak and .original-x beside it, the word book gets a new .original,
    // which makes 1 + 2 + 1 = 4 files.
    const Case cases[] = {
        {"none yet", {}, ".original", 2},
        {"the same as .original", {{".original", content}}, ".original", 2},
        {"the same as .original-3", {{".original", "other"}, {".original-3", content}}, ".original-3", 3},
        {"only longer", {{".original", content + "x"}}, ".original-2", 3},
        {"the same bytes under another name", {{".original.bak", content}, {".original-x", content}},
         ".original", 4},
        {"the same as .unreadable", {{".unreadable", content}}, ".original", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
        writeBytes(path, content);
        for (const auto& [suffix, bytes] : c.beside)
            writeBytes(path + QLatin1String(suffix), bytes);

        EXPECT_EQ(keepOriginalFile(path), path + QLatin1String(c.kept));
        EXPECT_EQ(readBytes(path + QLatin1String(c.kept)), content);
        EXPECT_EQ(keepOriginalFile(path), path + QLatin1String(c.kept));  // and again: no other copy
        // Counted after the second call, so a needless second copy would show up as one file too
        // many.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.files);
    }
}

#ifdef Q_OS_UNIX
// A link is no kept copy, even to the same bytes: what it leads to may change.
TEST(KeepOriginalFile, ALinkWithTheSameBytesIsNoCopy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "b_x\n");
    writeBytes(folder.filePath(QStringLiteral("elsewhere")), "b_x\n");
    // The link occupies the name .original, so the copy has to go to the next one, and it must be
    // a real file there.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), path + QStringLiteral(".original")));
    EXPECT_EQ(keepOriginalFile(path), path + QStringLiteral(".original-2"));
    EXPECT_FALSE(QFileInfo(path + QStringLiteral(".original-2")).isSymLink());
}
#endif

TEST(WordBookFile, SaveWouldReplaceOnlyAWritableFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    EXPECT_FALSE(saveWouldReplace(path));  // nothing there: nothing replaced
    writeBytes(path, "b_x\n");
    EXPECT_TRUE(saveWouldReplace(path));
    // Without a write permission the answer is no for whoever runs the tests. The system would let
    // root write such a file, so the permissions themselves have to be looked at.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(saveWouldReplace(path));
    // A folder is never replaced, even one that can be written to.
    EXPECT_FALSE(saveWouldReplace(folder.path()));
}

TEST(KeepOriginalFile, FileRemovedMeanwhileKeepsNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    // A missing source is no error here: both functions return an empty path. The listing below
    // includes hidden files, so a leftover temporary file would be found too.
    EXPECT_EQ(keepOriginalFile(path), QString());
    EXPECT_EQ(keepUnreadableFile(path), QString());
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(WordBookFile, PlainTextIsWrittenBackSortedAsRtf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "b_x\n\na_y\n");

    saveWordBookFile(path, sortedLines(loadWordBookFile(path)));

    EXPECT_TRUE(isRtf(readBytes(path)));
    // The empty line survives the load, the sort and the save, and sorts before the others.
    EXPECT_EQ(loadWordBookFile(path), QStringList({u""_qs, u"a_y"_qs, u"b_x"_qs}));
}

TEST(WordBookFile, RtfRoundTripKeepsEveryLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(path, sampleLines);
    EXPECT_TRUE(isRtf(readBytes(path)));
    EXPECT_EQ(loadWordBookFile(path), sampleLines);

    // Saving no lines still writes an RTF document, not an empty file, and nothing of the longer
    // earlier content remains.
    saveWordBookFile(path, {});
    EXPECT_TRUE(isRtf(readBytes(path)));
    EXPECT_EQ(loadWordBookFile(path), QStringList());
}

#ifdef Q_OS_LINUX
TEST(WordBookFile, PipesSocketsAndDevicesAreNeitherReadNorCopied)
{
    // A pipe would block the start, a device would never end.
    const QString notRegular = QStringLiteral("通常のファイルではありません");
    for (const char* kind : {"pipe", "socket", "device"}) {
        SCOPED_TRACE(kind);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
        const QByteArray native = QFile::encodeName(path);
        int socketHandle = -1;
        if (kind == std::string_view("pipe")) {
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == std::string_view("socket")) {
            // Binding a Unix socket to a path creates the socket's node there; the handle is kept
            // open during the checks and closed at the end of the round.
            socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(socketHandle, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly less, so at least one zero byte of the zero-initialised address stays
            // behind the path and ends it; the memcpy below copies no terminator. The temporary
            // folder's path must be short enough for this to hold.
            ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        } else {
            // A link stands in for a device, since making a device node needs special rights.
            // Opening it leads to /dev/zero, which yields bytes without end.
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        }

        // Unlike a folder, such an entry counts as an existing word book file, so it is the load
        // that has to refuse it and say why.
        EXPECT_TRUE(wordBookFileExists(path));
        EXPECT_EQ(errorOf([&] { loadWordBookFile(path); }),
                  QStringLiteral("ファイル \"%1\". %2 は開けません").arg(path, notRegular));
        // Same answer as for a missing file: an empty path and no exception, so an empty result
        // means that no copy was made.
        EXPECT_EQ(keepUnreadableFile(path), QString());
        // QDir lists pipes, sockets and devices only with the System flag; without it the entry
        // itself would be absent from the list.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("mimi.ttk")});
        if (socketHandle >= 0)
            ::close(socketHandle);
    }
}

TEST(WordBookFile, FileThatCannotBeReadFailsWithTheReadMessage)
{
    // Reading a process's own memory at offset 0 fails with EIO after a good open,
    // as a damaged disk would.
    EXPECT_EQ(errorOf([] { loadWordBookFile(QStringLiteral("/proc/self/mem")); }),
              QStringLiteral("ストリームからの読み込みに失敗しました"));
}
#endif

TEST(WordBookFile, MissingFileFailsWithTheOpenMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    EXPECT_EQ(errorOf([&] { loadWordBookFile(path); }),
              QStringLiteral("ファイル \"%1\". そのようなファイルやディレクトリはありません は開けません").arg(path));
}

// --- save ---

TEST(WordBookFile, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(path, {QStringLiteral("old_古い")});
    const QByteArray before = readBytes(path);
    // Saving makes a new file and swaps it in, which needs rights on the folder and not on the old
    // file. The system alone would therefore not stop the replacement; the save has to check the
    // file's permissions first, for root as well.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    EXPECT_EQ(errorOf([&] { saveWordBookFile(path, {QStringLiteral("new_新しい")}); }),
              createMessage(path, QStringLiteral("許可がありません")));
    EXPECT_EQ(readBytes(path), before);
}

#ifdef Q_OS_UNIX
TEST(WordBookFile, FileThisUserMayNotWriteIsNotReplacedAndTheSystemGivesTheReason)
{
    // Both halves need root: the file has to belong to another user than the one who saves, and
    // the child has to be able to switch users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // The file belongs to root and only root may write it; the folder is open to all.
    // Another user may replace the file by a rename, and must not.
    QTemporaryDir folder;
    // Qt's permission value has one hex digit each for owner, current user, group and others; 7 is
    // read, write and execute.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::Permissions(0x7777)));
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(path, {QStringLiteral("old_古い")});
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::ReadOther));
    const QByteArray before = readBytes(path);

    // The save runs in a child as an ordinary user, so this process keeps its root rights. Only a
    // number comes back from the child, so outcomeOf compares the messages there and its result is
    // returned as the exit code; the legend explains the numbers when the check fails.
    EXPECT_EQ(childprocess::exitCodeAsOrdinaryUser([&] {
                  return childprocess::outcomeOf(
                      errorOf([&] { saveWordBookFile(path, {QStringLiteral("new_新しい")}); }),
                      createMessage(path, QStringLiteral("許可がありません")));
              }),
              childprocess::expectedMessage)
        << childprocess::outcomeLegend;
    EXPECT_EQ(readBytes(path), before);
}
#endif

TEST(WordBookFile, FolderAtThePathIsNotReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    // A folder with the word book's name must be refused with a reason of its own and still be a
    // folder afterwards.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("mimi.ttk")));
    EXPECT_EQ(errorOf([&] { saveWordBookFile(path, sampleLines); }),
              createMessage(path, QStringLiteral("ディレクトリです")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

#ifdef Q_OS_LINUX
TEST(WordBookFile, SaveNeverReplacesAPipeSocketOrDeviceEvenThroughALink)
{
    // As root, a link to /dev/null would have the system's /dev/null replaced by the
    // word book; here the node is one of the test's own, beside the link or at path.
    for (const nonregular::Kind kind : nonregular::kindsToTest()) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(nonregular::nameOf(kind)) + (throughLink ? " through a link" : ""));
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
            // Through a link, the node gets its own name and path is the link to it; otherwise the
            // node sits at path itself.
            const QString nodePath = throughLink ? folder.filePath(QStringLiteral("node")) : path;
            const nonregular::NonRegularFile node(kind, nodePath);
            ASSERT_TRUE(node.made());
            if (throughLink) {
                ASSERT_TRUE(QFile::link(nodePath, path));
            }

            // The message names the path the caller gave, not the node the link leads to.
            EXPECT_EQ(errorOf([&] { saveWordBookFile(path, sampleLines); }),
                      createMessage(path, QStringLiteral("通常のファイルではありません")));
            EXPECT_TRUE(node.isIntact());
            // Swapping a new file in at path would have turned the link into a regular file.
            EXPECT_EQ(QFileInfo(path).isSymLink(), throughLink);
            QStringList expected{QStringLiteral("mimi.ttk")};
            if (throughLink)
                expected.append(QStringLiteral("node"));
            // Sorted by name, so mimi.ttk comes before node as in expected; the System and Hidden
            // flags make the node and any leftover temporary file visible.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                     | QDir::NoDotAndDotDot, QDir::Name),
                      expected);
        }
    }
}
#endif

TEST(WordBookFile, SaveThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("books")));
    const QString target = folder.filePath(QStringLiteral("books/words.ttk"));
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(target, {QStringLiteral("old_古い")});
    // The link's target is relative and counts from the link's own folder, not from the current
    // directory, so the save has to resolve it from there.
    ASSERT_TRUE(QFile::link(QStringLiteral("books/words.ttk"), path));

    saveWordBookFile(path, sampleLines);

    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(loadWordBookFile(target), sampleLines);
    // The new file was made beside the file it replaced: nothing is left anywhere.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::Name),
              QStringList({QStringLiteral("books"), QStringLiteral("mimi.ttk")}));
    // The second place where a temporary file could remain: the folder of the real file.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("books"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("words.ttk")});
}

TEST(WordBookFile, MissingFolderFailsWithTheCreateMessage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone/mimi.ttk"));
    const QString message = errorOf([&] { saveWordBookFile(path, sampleLines); });
    EXPECT_EQ(message, createMessage(path, QStringLiteral("そのようなファイルやディレクトリはありません")));
    // Saving does not create missing folders, not even as a side effect of failing. The autosave
    // copy behaves differently: there the data folder is made.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

TEST(WordBookFile, SaveKeepsTheFilePermissions)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(path, {QStringLiteral("a")});
    // A replaced file is a new file and would get default permissions, so the save has to carry
    // the old ones over.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    saveWordBookFile(path, {QStringLiteral("b")});
    // The mask drops the second hex digit, the rights of the current user, which Qt reports in
    // addition and which depend on who runs the test. Owner, group and others are compared.
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::Permissions(0x7077), permissions);
    EXPECT_EQ(loadWordBookFile(path), QStringList{QStringLiteral("b")});
}

#ifdef Q_OS_UNIX
TEST(WordBookFile, WriteFailingHalfWayLeavesThePreviousFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(path, sampleLines);
    const QByteArray before = readBytes(path);

    // 20,000 lines are written straight through; 300 lines (under 16 KiB) only fill
    // Qt's buffer, so the failure comes when it is emptied.
    for (const int lineCount : {20000, 300}) {
        SCOPED_TRACE(lineCount);
        QStringList lines;
        for (int i = 0; i < lineCount; ++i)
            lines.append(QStringLiteral("word%1_単語の意味").arg(i));

        // The write fails once 4 KiB are written, as on a full disk.
        EXPECT_EQ(childprocess::exitCodeWithFileSizeLimit(4 * 1024, [&] {
                      return childprocess::outcomeOf(errorOf([&] { saveWordBookFile(path, lines); }),
                                                     QStringLiteral("ストリームへの書き込みに失敗しました"));
                  }),
                  childprocess::expectedMessage)
            << childprocess::outcomeLegend;

        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(loadWordBookFile(path), sampleLines);
        // The half-written temporary file is gone.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mimi.ttk")});
    }
}
#endif

TEST(WordBookFile, StepBeforeReplaceRunsOnceTheNewContentIsWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "old");

    QByteArray seenBeforeReplace;
    // Reading the file from inside the step shows the old bytes still in place at that moment;
    // after the call returns, the new lines are there. The replacement therefore comes after the
    // step.
    saveWordBookFile(path, sampleLines, [&] { seenBeforeReplace = readBytes(path); });
    EXPECT_EQ(seenBeforeReplace, QByteArray("old"));
    EXPECT_EQ(loadWordBookFile(path), sampleLines);

    // What the step throws ends the save: the old file stays, no temporary file is left.
    const QByteArray before = readBytes(path);
    // The step's own error reaches the caller unchanged: the message is the one for reading,
    // although a save was under way.
    EXPECT_EQ(errorOf([&] {
                  saveWordBookFile(path, {QStringLiteral("new")}, [] { throw Error(Error::Kind::ReadFailed); });
              }),
              QStringLiteral("ストリームからの読み込みに失敗しました"));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mimi.ttk")});

    // A save that cannot even begin never runs the step and names the word book.
    bool ran = false;
    // The folder is missing, so no new file can be begun, and the step, which belongs after the
    // writing, must not run.
    const QString missing = folder.filePath(QStringLiteral("gone/mimi.ttk"));
    EXPECT_EQ(errorOf([&] { saveWordBookFile(missing, sampleLines, [&] { ran = true; }); }),
              createMessage(missing, QStringLiteral("そのようなファイルやディレクトリはありません")));
    EXPECT_FALSE(ran);
}

// --- keeping an unreadable file, the recovery file ---

TEST(KeepUnreadableFile, CopiesToAFreeNameBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "{\\rtf1 damaged \x81");
    // Occupies the second name before the first is used, so the numbering has to skip a taken name
    // in the middle.
    writeBytes(folder.filePath(QStringLiteral("mimi.ttk.unreadable-2")), "taken");

    EXPECT_EQ(keepUnreadableFile(path), path + QStringLiteral(".unreadable"));
    // The same bytes are copied again here, unlike with keepOriginalFile, which reuses an equal
    // copy. The second call finds .unreadable and .unreadable-2 taken and goes on to
    // .unreadable-3.
    EXPECT_EQ(keepUnreadableFile(path), path + QStringLiteral(".unreadable-3"));
    EXPECT_EQ(readBytes(path + QStringLiteral(".unreadable")), readBytes(path));
    EXPECT_EQ(readBytes(path + QStringLiteral(".unreadable-3")), readBytes(path));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("mimi.ttk.unreadable-2"))), QByteArray("taken"));
}

#ifdef Q_OS_UNIX
TEST(KeepUnreadableFile, OriginalThatCannotBeOpenedGivesTheSystemsReasonAndNoCopy)
{
    // A file no one may read, in a folder open to all; root, who may read anything,
    // tries as another user.
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::Permissions(0x7777)));
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    writeBytes(path, "apple_りんご\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::Permissions()));
    // The message names the copy that could not be made, not the original, though it is the
    // original that denies access.
    const QString expected = createMessage(path + QStringLiteral(".unreadable"), QStringLiteral("許可がありません"));

    EXPECT_EQ(childprocess::exitCodeAsOrdinaryUser(
                  [&] { return childprocess::outcomeOf(errorOf([&] { keepUnreadableFile(path); }), expected); }),
              childprocess::expectedMessage)
        << childprocess::outcomeLegend;
    // Not even an empty file may remain under the copy's name when the original cannot be opened.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mimi.ttk")});
}
#endif

// Gives each test a data folder of its own by pointing XDG_DATA_HOME, which QStandardPaths reads
// on Linux, at a temporary folder.
class RecoveryFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered before it is overwritten. A variable that was not set is restored as an empty
        // one, which the XDG rules treat alike.
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    }
    // Runs after a failed assertion too, and also undoes a value that a test itself put in, as the
    // one with the blocked data folder does.
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    QTemporaryDir m_dataHome;
    QByteArray m_savedDataHome;
};

TEST_F(RecoveryFile, WritesANewReadableFileEachTime)
{
    const QString first = writeRecoveryFile(sampleLines);
    const QString second = writeRecoveryFile({QStringLiteral("second_二番目")});

    // The name holds eight digits and six digits, then an optional number. Two files written
    // within the same second would otherwise share a name, so the number keeps them apart.
    const QRegularExpression name(QStringLiteral("^mimi-recovery-\\d{8}-\\d{6}(-\\d+)?\\.ttk$"));
    for (const QString& path : {first, second}) {
        EXPECT_TRUE(path.startsWith(m_dataHome.path() + QLatin1Char('/'))) << path.toStdString();
        EXPECT_TRUE(name.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(loadWordBookFile(first), sampleLines);
    EXPECT_EQ(loadWordBookFile(second), QStringList{QStringLiteral("second_二番目")});
}

#ifdef Q_OS_UNIX
TEST_F(RecoveryFile, WriteThatFailsLeavesNoEmptyFileBehind)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    // Each line has at least 11 characters, so 20,000 of them take more than 220,000 bytes, well
    // over the limit of 65,536.
    QStringList large;
    for (int i = 0; i < 20000; ++i)
        large.append(QStringLiteral("word%1_単語の意味").arg(i));

    // The write fails once 64 KiB are written, after the recovery file's name was
    // claimed, in every place in turn.
    EXPECT_EQ(childprocess::exitCodeWithFileSizeLimit(64 * 1024, [&] {
                  return childprocess::outcomeOf(errorOf([&] { writeRecoveryFile(large); }),
                                                 QStringLiteral("ストリームへの書き込みに失敗しました"));
              }),
              childprocess::expectedMessage)
        << childprocess::outcomeLegend;

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Each place is looked at, because a name claimed in one place and given up there must be
    // removed before the next is tried.
    for (int place = 0; place < RecoveryPlaces::count; ++place) {
        EXPECT_EQ(QDir(places.folder(RecoveryPlaces::Place(place))).entryList(QDir::Files | QDir::Hidden), QStringList())
            << place;
    }
}
#endif

TEST_F(RecoveryFile, AutosaveCopiesOfDifferentWordBooksLieApartInTheDataFolder)
{
    const QString first = autosavePath(QStringLiteral("/home/a/mimi.ttk"));
    // A relative path is resolved against the current directory, so the same word book has one
    // copy however it was named. None of these word books has to exist for its copy's path to be
    // worked out.
    const QString relative = autosavePath(QStringLiteral("mimi.ttk"));
    EXPECT_EQ(first, autosavePath(QStringLiteral("/home/a/mimi.ttk")));
    EXPECT_NE(first, autosavePath(QStringLiteral("/home/b/mimi.ttk")));
    EXPECT_EQ(relative, autosavePath(QDir::current().filePath(QStringLiteral("mimi.ttk"))));
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(first.startsWith(dataFolder + QStringLiteral("/autosave-"))) << first.toStdString();
    EXPECT_TRUE(first.startsWith(m_dataHome.path())) << first.toStdString();

    // The data folder is made when missing.
    writeAutosave(first, sampleLines);
    EXPECT_EQ(loadWordBookFile(first), sampleLines);
}

TEST_F(RecoveryFile, ALeftAutosaveCopyIsTakenWhenNewerSetAsideWhenOlderAndClaimedByOneRun)
{
    QTemporaryDir folder;
    const QString wordFile = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(wordFile, {QStringLiteral("b_x")});
    const QString copyPath = autosavePath(wordFile);
    writeAutosave(copyPath, sampleLines);

    AutosaveCopy copy(wordFile);
    ASSERT_TRUE(copy.isHeld());
    // The claim goes with the word book's path: while copy holds it, a second object for the same
    // file gets nothing. The temporary object ends with this statement, and its end must not
    // release the first one's claim.
    EXPECT_FALSE(AutosaveCopy(wordFile).isHeld());  // a second run
    // The copy was written after the word book, so its lines are offered. Taking them leaves the
    // copy on disk, which the next step relies on when it changes the copy's time.
    EXPECT_EQ(copy.takeLeftCopy().lines, sampleLines);

    // Older than the word book file: never the word book, kept as a recovery file.
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(copyPath, 3600));
    const AutosaveCopy::Left older = copy.takeLeftCopy();
    EXPECT_FALSE(older.lines);
    EXPECT_EQ(loadWordBookFile(older.setAsidePath), sampleLines);
    // Setting aside moves the content: it is in the recovery file and no longer at the copy's
    // path.
    EXPECT_FALSE(QFileInfo::exists(copyPath));

    writeAutosave(copyPath, sampleLines);
    // Discarding deletes the copy and also gives up the claim, so a new object can hold it while
    // this one still exists.
    copy.discard();
    EXPECT_FALSE(QFileInfo::exists(copyPath));
    EXPECT_TRUE(AutosaveCopy(wordFile).isHeld());
}

TEST_F(RecoveryFile, FailsWhenTheDataFolderCannotBeMade)
{
    // Nor can any other place take it; the data folder's error is the one given.
    RecoveryPlaces others;
    ASSERT_TRUE(others.isValid());
    for (const auto place : {RecoveryPlaces::Cache, RecoveryPlaces::Temp, RecoveryPlaces::Home})
        others.block(place);
    // A regular file where the data folder's parent should be: no folder can be made below it, for
    // root neither, which permissions alone would not ensure.
    const QString blocker = m_dataHome.filePath(QStringLiteral("file"));
    writeBytes(blocker, "");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    const QString message = errorOf([] { writeRecoveryFile(sampleLines); });
    // Only the beginning and the end of the message are compared; the system's reason and the
    // generated file name in between are left open.
    EXPECT_TRUE(message.startsWith(QStringLiteral("ファイル \"") + blocker + QLatin1Char('/'))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(" を作成できません"))) << message.toStdString();
}

// A full disk under the data folder leaves the cache folder, the temporary folder and
// the home folder, tried in this order; the file goes to the first that takes it.
// A conflict copy cut off where its machine stopped writing it gives the lines it holds
// whole; one closed as a document gives all of them.
TEST(WordBookFile, ACopyCutOffGivesItsWholeLines)
{
    // The second line contains a backslash followed by "par", which looks like RTF's paragraph
    // mark to anything that searches the bytes without regard to escapes.
    const QStringList lines = {u"a_あ"_qs, u"back\\par slash_逆"_qs, u"c_う"_qs};
    const QByteArray whole = writeRtf(lines);
    const qsizetype thirdLine = whole.lastIndexOf("c_");
    // The C++ literal stands for two backslashes and "par", five bytes: the escaped backslash of
    // the second line as it appears in the file.
    const qsizetype escapedPar = whole.indexOf("\\\\par");
    // indexOf gives -1 when nothing is found, and the cut at escapedPar + 5 would then silently
    // test something else.
    ASSERT_GT(escapedPar, 0);
    struct Case
    {
        const char* what;
        QByteArray data;
        // Empty when the data is no text at all. An empty list is a different answer: a copy that
        // holds no whole line.
        std::optional<QStringList> lines;
    };
    // A line counts as whole once its paragraph mark is there. Cut three bytes into "c_う", the
    // copy gives two lines; cut right after the escaped "\par", it gives one, where a plain search
    // for the mark would add a false line "back". Plain text has no such closing, so its last line
    // b_y is given even without a line end. The last row states its size of 6 because the bytes
    // contain a zero, at which the constructor would otherwise stop.
    const Case cases[] = {
        {"whole", whole, lines},
        {"cut in the last line", whole.first(thirdLine + 3), lines.first(2)},
        {"cut just after a paragraph mark", whole.first(thirdLine), lines.first(2)},
        {"cut after a backslash's \"par\" in the text", whole.first(escapedPar + 5), lines.first(1)},
        {"cut in its header", whole.first(8), QStringList()},
        {"plain text", QByteArray("a_x\r\nb_y"), QStringList({u"a_x"_qs, u"b_y"_qs})},
        {"bytes that are no text", QByteArray("a_x\0\1\2", 6), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeLinesOfCopy(c.data), c.lines) << c.what;
}

// The autosave copy keeps the base it was made from after its own document: read as a
// word book it is its lines alone, and a copy written without a base has none.
TEST_F(RecoveryFile, AnAutosaveCopyKeepsItsBase)
{
    const QString copy = QDir(m_dataHome.path()).filePath(QStringLiteral("copy.ttk"));
    // The base differs from the lines in its second entry, so mixing up the two parts would show.
    writeAutosave(copy, {u"b_x"_qs, u"new_新"_qs}, LineTexts({u"b_x"_qs, u"old_古"_qs}));
    const ReadAutosave read = readAutosave(copy);
    EXPECT_EQ(read.lines, QStringList({u"b_x"_qs, u"new_新"_qs}));
    EXPECT_EQ(read.base, QStringList({u"b_x"_qs, u"old_古"_qs}));
    // The ordinary loader stops at the end of the document and must not take the base for further
    // lines.
    EXPECT_EQ(loadWordBookFile(copy), QStringList({u"b_x"_qs, u"new_新"_qs}));

    // An empty base is a base too (a word book file that held nothing).
    writeAutosave(copy, {u"b_x"_qs}, LineTexts());
    EXPECT_EQ(readAutosave(copy).base, QStringList());

    // With the third argument left out there is no base at all, and the one written just before to
    // the same path must be gone. Callers have to tell this apart from an empty base: std::nullopt
    // here, an empty list above.
    writeAutosave(copy, {u"b_x"_qs});
    EXPECT_EQ(readAutosave(copy).lines, QStringList({u"b_x"_qs}));
    EXPECT_EQ(readAutosave(copy).base, std::nullopt);
}

TEST(RecoveryPlaces, TheFileGoesToTheFirstPlaceThatTakesIt)
{
    // Named after the first place still free, with one entry more than there are places for the
    // round in which each is blocked.
    const char* const names[] = {"data", "cache", "temporary", "home", "none"};
    // Each round blocks one place more, starting from fresh ones. With blocked at 2, places 0 and
    // 1 refuse and the file has to turn up in place 2, the temporary folder.
    for (int blocked = 0; blocked <= RecoveryPlaces::count; ++blocked) {
        SCOPED_TRACE(names[blocked]);
        RecoveryPlaces places;
        ASSERT_TRUE(places.isValid());
        for (int place = 0; place < blocked; ++place)
            places.block(RecoveryPlaces::Place(place));
        // The number used below as an index is only meaningful if the program's list of folders is
        // as long as the test's list of places.
        ASSERT_EQ(recoveryFolders().size(), RecoveryPlaces::count);

        QString path;
        // The assignment happens only if writeRecoveryFile returns, so path stays empty when it
        // throws, as the last round expects.
        const QString message = errorOf([&] { path = writeRecoveryFile(sampleLines); });
        if (blocked < RecoveryPlaces::count) {
            EXPECT_EQ(message, QString());
            const auto place = RecoveryPlaces::Place(blocked);
            EXPECT_EQ(QFileInfo(path).absolutePath(), places.folder(place));
            EXPECT_EQ(loadWordBookFile(path), sampleLines);
            // Other users see the temporary folder, but not what the file holds.
            const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
            if (place == RecoveryPlaces::Temp) {
                EXPECT_FALSE(QFileInfo(path).permissions() & others);
            }
            // Exactly one file over the places together: those that refused keep no remains, and
            // the later ones are not written to.
            EXPECT_EQ(places.allRecoveryFiles(), QStringList{path});
        } else {
            // No place takes it: the data folder's error, and no file anywhere.
            const QString data = places.folder(RecoveryPlaces::Data);
            // The error of the first place is reported, not that of the last one tried.
            EXPECT_TRUE(message.startsWith(QStringLiteral("ファイル \"") + data + QLatin1Char('/'))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral(" を作成できません"))) << message.toStdString();
            EXPECT_EQ(path, QString());
            EXPECT_EQ(places.allRecoveryFiles(), QStringList());
        }
    }
}

} // namespace
