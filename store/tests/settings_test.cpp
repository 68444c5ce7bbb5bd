/*
 * Checks how settings are parsed, read from and written to an INI file, and how colours and window
 * positions are derived. Tables of cases drive the parse, the stored red component, the lookup
 * rules and the rewriting of existing files. Tests that touch the disk put raw bytes into a
 * temporary folder of their own, call the settings functions, then compare the values or the whole
 * file byte for byte, so they share no state. The failure tests expect an Error and also look at
 * what is left on disk afterwards.
 */
#include "store/editorcolour.h"
#include "store/error.h"
#include "store/settings.h"
#include "store/tests/errorof.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#endif
#ifdef Q_OS_LINUX
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file
// cannot pass for an empty one in a comparison.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT macros need a void function and leave only this helper when they fail; the calling
// test runs on. The file is closed on return, so the code under test finds the complete bytes.
void writeBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// --- the integer parse ---

struct IntegerCase
{
    const char* text;
    // std::nullopt marks text the parser must refuse, which keeps a refusal apart from a parsed 0.
    std::optional<int> value;
};

class ProfileInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileInteger, ParsesOrGivesNothing)
{
    EXPECT_EQ(parseProfileInteger(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text \"" << GetParam().text << "\"";
}

// Leading zeros do not mean octal: "012" is 12. Decimal text is refused one step beyond either int
// limit, while hexadecimal text is a 32-bit pattern, so 0xFFFFFFFF is -1 and -$80000000 stays at
// INT_MIN. Spaces count only in front: "12 " and "- 5" give nothing, nor do a tab or full-width
// digits. A sign or prefix without digits is refused too.
INSTANTIATE_TEST_SUITE_P(Table, ProfileInteger, testing::Values(
    IntegerCase{"300", 300},
    IntegerCase{"-1", -1},
    IntegerCase{"0x80", 128},
    IntegerCase{"0X80", 128},
    IntegerCase{"$80", 128},
    IntegerCase{"x10", 16},
    IntegerCase{"X1f", 31},
    IntegerCase{"012", 12},
    IntegerCase{"0", 0},
    IntegerCase{"-0", 0},
    IntegerCase{"+5", 5},
    IntegerCase{" 12", 12},
    IntegerCase{"  -7", -7},
    IntegerCase{"-0x10", -16},
    IntegerCase{"2147483647", INT_MAX},
    IntegerCase{"-2147483648", INT_MIN},
    IntegerCase{"00000000002147483647", INT_MAX},
    IntegerCase{"0xFFFFFFFF", -1},
    IntegerCase{"$80000000", INT_MIN},
    IntegerCase{"-$80000000", INT_MIN},
    IntegerCase{"$000000001", 1},  // leading zeros are no significant digits
    IntegerCase{"ff", std::nullopt},
    IntegerCase{"12abc", std::nullopt},
    IntegerCase{"1e3", std::nullopt},
    IntegerCase{"", std::nullopt},
    IntegerCase{"   ", std::nullopt},
    IntegerCase{"12 ", std::nullopt},
    IntegerCase{"\t12", std::nullopt},
    IntegerCase{"- 5", std::nullopt},
    IntegerCase{"-", std::nullopt},
    IntegerCase{"+", std::nullopt},
    IntegerCase{"$", std::nullopt},
    IntegerCase{"0x", std::nullopt},
    IntegerCase{"-x", std::nullopt},
    IntegerCase{"0x1g", std::nullopt},
    IntegerCase{"$123456789", std::nullopt},
    IntegerCase{"2147483648", std::nullopt},
    IntegerCase{"-2147483649", std::nullopt},
    IntegerCase{"99999999999999999999", std::nullopt},
    IntegerCase{"１２", std::nullopt}));

// --- the stored colour: the value read, cut to its low byte ---

struct RedCase
{
    // Placed after "MR=" as it stands, so a row may also hold text that is no number.
    const char* stored;
    int red;
};

class StoredRed : public testing::TestWithParam<RedCase> {};

TEST_P(StoredRed, GivesTheRedComponent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // Only MR is stored: green and the position must come from the defaults, whatever happens to
    // red.
    writeBytes(path, QByteArray("[M1]\r\nMR=") + GetParam().stored + "\r\n");

    // The default red of 200 is the result of none of the rows that parse, so falling back to it
    // is visible.
    const StoredSettings defaults{QPoint(1, 2), QColor(200, 201, 202)};
    const StoredSettings read = readSettings(path, defaults);
    EXPECT_EQ(read.background.red(), GetParam().red) << "stored \"" << GetParam().stored << "\"";
    EXPECT_EQ(read.background.green(), 201);
    EXPECT_EQ(read.position, QPoint(1, 2));
}

// Only the low byte counts: 300 is 0x12C, which leaves 0x2C, or 44; 256 leaves 0 and -1 leaves
// 255. Text the parser refuses, the empty value included, gives the default 200 rather than 0.
INSTANTIATE_TEST_SUITE_P(Table, StoredRed, testing::Values(
    RedCase{"300", 44},
    RedCase{"256", 0},
    RedCase{"-1", 255},
    RedCase{"0x80", 128},
    RedCase{"$80", 128},
    RedCase{"x10", 16},
    RedCase{"012", 12},
    RedCase{"ff", 200},
    RedCase{"12abc", 200},
    RedCase{"1e3", 200},
    RedCase{"", 200}));

TEST(EditorColour, TextColourInvertsEachComponent)
{
    EXPECT_EQ(textColourFor(QColor(0, 0, 128)), QColor(255, 255, 127));
    EXPECT_EQ(textColourFor(QColor(0, 0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(textColourFor(QColor(128, 128, 128)), QColor(127, 127, 127));
    EXPECT_EQ(textColourFor(QColor(255, 255, 255)), QColor(0, 0, 0));
    // The same cut to the low byte without a file: 511 is 0x1FF, which leaves 0xFF.
    EXPECT_EQ(colourFromComponents(300, -1, 511), QColor(44, 255, 255));
}

TEST(CentredPosition, TruncatesTowardZeroWithoutClamping)
{
    EXPECT_EQ(centredPosition(QSize(1920, 1080), QSize(800, 600)), QPoint(560, 240));
    // The differences are -25 and -3; halved toward zero they give -12 and -1, where rounding down
    // would give -13 and -2.
    EXPECT_EQ(centredPosition(QSize(1000, 800), QSize(1025, 803)), QPoint(-12, -1));
    // A width difference of -1 gives 0, and a window far taller than the display keeps its
    // negative top.
    EXPECT_EQ(centredPosition(QSize(1000, 800), QSize(1001, 3000)), QPoint(0, -1100));
}

// --- reading the profile ---

struct ReadCase
{
    const char* section;
    const char* key;
    // An empty string is expected both for a key without a value and for one that is not found, so
    // these rows do not tell the two apart.
    const char* value;
};

// The plain TEST of the same suite name does not clash with this fixture: the rows are registered
// under the prefix Table, as Table/ProfileRead.
class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsValuesByTheProfileRules)
{
    // Mixed line ends (CR LF, LF, lone CR), comments, text before the first section,
    // a duplicate section and key, and CP932 text in a comment and a value.
    const QByteArray content =
        "stray=before any section\r\n"
        "; a comment\r\n"
        "[Form]\r\n"
        "  Top  =  12  \n"
        "top=99\r"
        ";Left=5\r\n"
        "Quoted=\"  a b  \"\r\n"
        "Single='x'\r\n"
        "Half=\"x\r\n"
        "NoValue\r\n"
        "Empty=\r\n"
        "Eq=a=b\r\n"
        "\r\n"
        "[ m1 ]\r\n"
        "mr=0x10\r\n"
        "Name=\x93\xFA\x96\x7B\r\n"  // 日本 in CP932
        "[FORM]\r\n"
        "Left=7\r\n"
        "[Other]\r\n"
        "Top=3\r\n"
        "[\xE0\x40]\r\n"       // 漾 in CP932
        "Key=kanji\r\n"
        "[\xC0\x40]\r\n"       // ﾀ@: bytes from 0x80 up have no case to ignore
        "Key=katakana";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, content);

    const ProfileFile file(path);
    // The expected text is UTF-8 while the file holds CP932 bytes, so the rows with Japanese text
    // check the decoding of names and values as well.
    EXPECT_EQ(file.readString(QString::fromUtf8(GetParam().section), QString::fromUtf8(GetParam().key)),
              QString::fromUtf8(GetParam().value))
        << GetParam().section << "/" << GetParam().key;
}

// The first match wins: Top is 12 although "top=99" follows. One pair of matching quotes is
// removed and the spaces inside stay, but a lone quote is kept. The value starts after the first
// '=', so Eq gives "a=b". The last two rows differ in the lead bytes 0xC0 and 0xE0, which are 0x20
// apart like 'A' and 'a'; folding case there would let ﾀ@ find the earlier section and return
// "kanji".
INSTANTIATE_TEST_SUITE_P(Table, ProfileRead, testing::Values(
    ReadCase{"Form", "Top", "12"},
    ReadCase{"form", "TOP", "12"},
    ReadCase{"Form", "Left", ""},      // a comment and a later duplicate section do not count
    ReadCase{"Form", "Quoted", "  a b  "},
    ReadCase{"Form", "Single", "x"},
    ReadCase{"Form", "Half", "\"x"},
    ReadCase{"Form", "NoValue", ""},
    ReadCase{"Form", "Empty", ""},
    ReadCase{"Form", "Eq", "a=b"},
    ReadCase{"Form", "stray", ""},
    ReadCase{"M1", "MR", "0x10"},
    ReadCase{"M1", "Name", "日本"},
    ReadCase{"Other", "Top", "3"},
    ReadCase{"Missing", "Top", ""},
    ReadCase{"ﾀ@", "Key", "katakana"},
    ReadCase{"漾", "Key", "kanji"}));

TEST(ProfileRead, MissingFileGivesDefaultsAndIsNotCreated)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const StoredSettings defaults{QPoint(-12, 40), QColor(255, 255, 255)};
    const StoredSettings read = readSettings(path, defaults);
    EXPECT_EQ(read.position, defaults.position);
    EXPECT_EQ(read.background, defaults.background);
    // Reading must have no side effect on the disk, even when every value falls back to its
    // default.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// --- writing the profile ---

TEST(ProfileWrite, NewFileHoldsTheFiveKeysInOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeSettings(path, StoredSettings{QPoint(-12, 34), QColor(0, 0, 128)});
    // The position is stored with y first: QPoint(-12, 34) becomes Top=34, then Left=-12.
    EXPECT_EQ(readBytes(path), QByteArray("[Form]\r\nTop=34\r\nLeft=-12\r\n[M1]\r\nMR=0\r\nMG=0\r\nMB=128\r\n"));

    // These defaults differ from every stored value, so a key that was not read back would show.
    const StoredSettings read = readSettings(path, StoredSettings{QPoint(1, 1), QColor(1, 1, 1)});
    EXPECT_EQ(read.position, QPoint(-12, 34));
    EXPECT_EQ(read.background, QColor(0, 0, 128));
}

struct WriteCase
{
    // Becomes part of the test's name through the generator below the table, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    QByteArray before;
    QByteArray after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, KeepsEveryOtherLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, GetParam().before);
    // The five values are all different (Top 6, Left 5, then 1, 2, 3), so a value written under
    // the wrong key shows in the bytes.
    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
    EXPECT_EQ(readBytes(path), GetParam().after);
}

// A replaced key gets a whole new line: "Left = 0x10 " with LF becomes "Left=5" with CR LF, while
// untouched lines keep their own ends. A new key goes after the last line of its section but
// before trailing blank lines, so Top=6 follows Extra=1. A missing section is added at the end of
// the file, and a last line without a line end gets one first. With duplicates only the first
// section and the first key change.
INSTANTIATE_TEST_SUITE_P(Table, ProfileWrite, testing::Values(
    WriteCase{"ReplacesInPlaceAndAppendsToItsSection",
              "; \x93\xFA\x96\x7B settings\r\n"
              "orphan\r\n"
              "[form]\n"
              "Left = 0x10 \n"
              "Extra=1\n"
              "\n"
              "[Other]\r\n"
              "Top=9\r\n",
              "; \x93\xFA\x96\x7B settings\r\n"
              "orphan\r\n"
              "[form]\n"
              "Left=5\r\n"
              "Extra=1\n"
              "Top=6\r\n"
              "\n"
              "[Other]\r\n"
              "Top=9\r\n"
              "[M1]\r\n"
              "MR=1\r\n"
              "MG=2\r\n"
              "MB=3\r\n"},
    WriteCase{"DuplicateKeysAndSectionsOnlyTheFirstChanges",
              "[M1]\r\nMB=7\r\nmb=8\r\n[Form]\r\nTop=1\r\n[M1]\r\nMR=4\r\n",
              "[M1]\r\nMB=3\r\nmb=8\r\nMR=1\r\nMG=2\r\n[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=4\r\n"},
    WriteCase{"LastLineWithoutLineEnd",
              "[Form]\r\nTop=1",
              "[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n"},
    WriteCase{"SectionHeaderAsLastLine",
              "; only\r\n[M1]",
              "; only\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n[Form]\r\nTop=6\r\nLeft=5\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ProfileWrite, ReadOnlyFileFailsAndStaysUnchanged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const QByteArray before("[Form]\r\nTop=1\r\n");
    writeBytes(path, before);
    // Reading stays allowed, so the bytes can still be compared after the refused write.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    try {
        writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
        // FAIL leaves the test by a return, not by an Error, so the catch below cannot hide it.
        FAIL() << "writing a read-only settings file should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QFileInfo(path).absoluteFilePath() + QStringLiteral(" に書き込めません"));
    }
    EXPECT_EQ(readBytes(path), before);
    // The write must not have got its way by granting itself write permission or by leaving a new
    // file with other permissions.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
}

#ifdef Q_OS_LINUX
TEST(ProfileWrite, FileThatCannotBeReadIsNotReplaced)
{
    // A socket is there and open() refuses it for every user, root included, as an
    // unreadable file would be refused: writing a key must not replace it by a file
    // that holds the new keys alone.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketHandle, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // Strictly less leaves room for the terminating zero, which the zeroed address already
    // supplies.
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // Binding is what creates the entry at path.
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    try {
        writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
        // Unlike FAIL this does not return, so the checks below still run and the socket is
        // closed.
        ADD_FAILURE() << "writing over a file that cannot be read should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), path + QStringLiteral(" に書き込めません"));
    }
    const QFileInfo info(path);
    // The entry must still be neither file nor folder; a regular file here would mean that the
    // socket had been replaced.
    EXPECT_TRUE(info.exists() && !info.isFile() && !info.isDir());
    ::close(socketHandle);
}
#endif

#ifdef Q_OS_UNIX
TEST(ProfileWrite, FullDiskLeavesTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const QByteArray before("; notes of the learner\r\n[Form]\r\nTop=1\r\n");
    // Done before the limit applies, since these 39 bytes are already more than the 16 allowed.
    writeBytes(path, before);

    // The write fails after 16 bytes, as on a full disk.
    EXPECT_EQ(childprocess::exitCodeWithFileSizeLimit(16, [&] {
                  return childprocess::outcomeOf(
                      errorOf([&] { writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)}); }),
                      path + QStringLiteral(" に書き込めません"));
              }),
              childprocess::expectedMessage)
        << childprocess::outcomeLegend;
    // Writing straight over the file would have left it cut short, so equal bytes show that the
    // old content outlived the failed write.
    EXPECT_EQ(readBytes(path), before);
    // Hidden entries are listed too, so a leftover temporary file is found even if its name starts
    // with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mimi.ini")});
}
#endif

TEST(ProfileWrite, MissingFolderFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone/mimi.ini"));
    EXPECT_THROW(
        {
            try {
                writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
            } catch (const Error& error) {
                EXPECT_EQ(error.message(), path + QStringLiteral(" に書き込めません"));
                // Thrown on so that EXPECT_THROW still sees the Error; the inner catch is there
                // only to check its message.
                throw;
            }
        },
        Error);
    // The missing folder must not be created on the way to the failure.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

TEST(ProfileWrite, KeysWrittenBeforeAFailureKeepTheirValues)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    ProfileFile file(path);
    file.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 10);
    // Taking the write permission away between two calls makes the second fail after the first has
    // finished, as when writeSettings stops partway through its keys.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    EXPECT_THROW(file.writeInteger(QStringLiteral("Form"), QStringLiteral("Left"), 20), Error);
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), 10);
    // The default of -1 is neither value passed to writeInteger, so getting it back means Left
    // never reached the file.
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1), -1);
}

TEST(ProfileWrite, KeepsTheFilePermissions)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, "[Form]\r\n");
    // Read access for the group but not for others is a mix that a file created anew would not be
    // sure to have.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
    // QFileInfo also reports what the current user may do, in the 0x0700 bits. The owner would
    // typically see 0x6640 where 0x6040 was set, so those bits are masked out before comparing.
    const auto ownerGroupOther = QFile::Permissions(0x7077);  // without the current user's bits
    EXPECT_EQ(QFileInfo(path).permissions() & ownerGroupOther, permissions);
}

} // namespace
