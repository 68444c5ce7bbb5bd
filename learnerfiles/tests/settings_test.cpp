/*
 * Checks the settings file from the parse of one integer up to the replacing of the file on disk,
 * using temporary folders wherever files are touched. Tables of cases feed the parameterised tests
 * for parsing, reading and writing; plain tests cover limits, failures and what the file system
 * sees. Reading falls back to the caller's defaults when a value or the file is unusable, while a
 * write that cannot be done throws an Error and leaves what was there. Written files are compared
 * as whole byte strings, since line ends, order and foreign lines count as much as the values.
 */
#include "formats/error.h"
#include "learnerfiles/settings.h"
#include "testsupport/errorof.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <cstdint>
#include <vector>
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#endif

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#endif
#ifdef Q_OS_LINUX
#include "testsupport/nonregularfile.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// --- the integer parse ---

struct IntegerCase
{
    const char* text;
    // Empty when the text is no integer, which differs from a text that gives 0.
    std::optional<int> value;
};

class ProfileInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileInteger, ParsesOrGivesNothing)
{
    // The text goes through UTF-8 because one row holds full-width digits, which must not pass as
    // digits.
    EXPECT_EQ(parseProfileInteger(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "text \"" << GetParam().text << "\"";
}

// Spaces may stand before the number but not after it, and a leading zero does not mean octal: 012
// is 12. Hexadecimal follows 0x, x or $ and fills 32 bits, so 0xFFFFFFFF is -1 and $80000000 is
// INT_MIN, while nine significant digits are too many. Decimal numbers must fit an int: 2147483648
// gives nothing instead of wrapping round.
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
    const char* stored;
    // The red component expected after reading: the stored number's low byte, or the default 200
    // when the text does not parse.
    int red;
};

class StoredRed : public testing::TestWithParam<RedCase> {};

TEST_P(StoredRed, GivesTheRedComponent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // Only MR is in the file, so green and the position must come from the defaults while red is
    // judged by itself.
    writeBytes(path, QByteArray("[M1]\r\nMR=") + GetParam().stored + "\r\n");

    // Three different components, so that a mix-up of the defaults would show.
    const StoredSettings defaults{QPoint(1, 2), QColor(200, 201, 202)};
    const StoredSettings read = readSettings(path, defaults);
    EXPECT_EQ(read.background.red(), GetParam().red) << "stored \"" << GetParam().stored << "\"";
    EXPECT_EQ(read.background.green(), 201);
    EXPECT_EQ(read.position, QPoint(1, 2));
}

// 300 is 256 + 44 and gives 44, 256 gives 0, and -1 has all bits set and gives 255. A text that is
// no integer is not cut to its leading digits: 12abc leaves the default 200, not 12.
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

TEST(StoredColour, TakesTheLowByteOfEachComponent)
{
    // 511 is 0x1FF, whose low byte is 255. Clamping would give 255 for 300 and 0 for -1, so the
    // first two components tell the two rules apart.
    EXPECT_EQ(colourFromComponents(300, -1, 511), QColor(44, 255, 255));
}

TEST(CentredPosition, TruncatesTowardZeroWithoutClamping)
{
    // Half of what the window leaves of the display: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 =
    // 240.
    EXPECT_EQ(centredPosition(QSize(1920, 1080), QSize(800, 600)), QPoint(560, 240));
    // The window is larger than the display: -25 / 2 is -12 and -3 / 2 is -1. Rounding down, as a
    // right shift does, would give -13 and -2.
    EXPECT_EQ(centredPosition(QSize(1000, 800), QSize(1025, 803)), QPoint(-12, -1));
    EXPECT_EQ(centredPosition(QSize(1000, 800), QSize(1001, 3000)), QPoint(0, -1100));
}

TEST(CentredPosition, NeverOverflows)
{
    // INT_MAX - (-1) is 2147483648, one more than an int holds, though its half fits again. The
    // difference therefore has to be taken in a wider type before it is halved.
    EXPECT_EQ(centredPosition(QSize(INT_MAX, 0), QSize(-1, INT_MAX)), QPoint(1073741824, -1073741823));
    // The widest difference, INT_MAX - INT_MIN = 4294967295, halves to 2147483647, so the result
    // still fits an int.
    EXPECT_EQ(centredPosition(QSize(0, INT_MAX), QSize(INT_MAX, INT_MIN)), QPoint(-1073741823, INT_MAX));
}

// --- stored positions ---

TEST(StoredPosition, IsReadByTheIntegerRuleUpToTheLimits)
{
    struct Case { const char* top; const char* left; QPoint position; };
    // Top is the vertical coordinate and Left the horizontal one, so the point holds them in the
    // opposite order to the file: Top=-32768 with Left=32767 is QPoint(32767, -32768).
    const Case cases[] = {
        {"2147483647", "-2147483648", QPoint(INT_MIN, INT_MAX)},
        {"0x7FFFFFFF", "$80000000", QPoint(INT_MIN, INT_MAX)},
        {"2147483648", "-2147483649", QPoint(7, 8)},  // out of range: the defaults
        {"-32768", "32767", QPoint(32767, -32768)},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // The file is written anew for each case, so no value of the case before is left in it.
    for (const Case& c : cases) {
        writeBytes(path, QByteArray("[Form]\r\nTop=") + c.top + "\r\nLeft=" + c.left + "\r\n");
        EXPECT_EQ(readSettings(path, StoredSettings{QPoint(7, 8), Qt::white}).position, c.position) << c.top;
    }
}

struct UsableCase
{
    // The stored point is relative to this origin; the limits apply to the sum of the two.
    QPoint origin;
    QPoint stored;
    QSize frame;
    bool usable;
};

class UsableStoredPosition : public testing::TestWithParam<UsableCase> {};

// The first and the last pixel of the frame must both lie between -32768 and 32767 on each axis.
// The message spells out the points and the size, as a failed bool alone would not tell which row
// it was.
TEST_P(UsableStoredPosition, OnlyWithinTheCoordinatesOfScreens)
{
    const UsableCase& c = GetParam();
    EXPECT_EQ(isUsableStoredPosition(c.origin, c.stored, c.frame), c.usable)
        << "origin (" << c.origin.x() << "," << c.origin.y() << ") stored (" << c.stored.x() << ","
        << c.stored.y() << ") frame " << c.frame.width() << "x" << c.frame.height();
}

// With a frame 528 wide, a left edge at 32767 - 527 = 32240 puts the last pixel at 32240 + 528 - 1
// = 32767, just inside; one further right is out. The last two rows show that the origin counts:
// 1920 + (-1920 - 32768) = -32768 is usable, one less is not.
INSTANTIATE_TEST_SUITE_P(Table, UsableStoredPosition, testing::Values(
    UsableCase{{0, 0}, {375, 310}, {528, 382}, true},
    UsableCase{{0, 0}, {-12, -1}, {1025, 803}, true},       // a centred window larger than the display
    UsableCase{{0, 0}, {5000, -3000}, {528, 382}, true},    // off the display, as stored
    UsableCase{{0, 0}, {-32768, -32768}, {528, 382}, true},
    UsableCase{{0, 0}, {32767 - 527, 32767 - 381}, {528, 382}, true},
    UsableCase{{0, 0}, {32767 - 526, 0}, {528, 382}, false}, // the frame's last pixel beyond
    UsableCase{{0, 0}, {0, 32767 - 380}, {528, 382}, false},
    UsableCase{{0, 0}, {-32769, 0}, {528, 382}, false},
    UsableCase{{0, 0}, {0, INT_MAX}, {528, 382}, false},
    UsableCase{{0, 0}, {INT_MIN, 0}, {528, 382}, false},
    UsableCase{{0, 0}, {INT_MAX, INT_MAX}, {0, 0}, false},
    UsableCase{{0, 0}, {32767, 32767}, {0, 0}, true},       // an empty frame counts as one pixel
    UsableCase{{0, 0}, {32768, 0}, {0, 0}, false},
    UsableCase{{1920, 0}, {INT_MAX, 0}, {528, 382}, false},   // the sum would overflow an int
    UsableCase{{-1920, 0}, {INT_MIN, 0}, {528, 382}, false},
    UsableCase{{1920, 0}, {-1920 - 32768, 0}, {528, 382}, true},
    UsableCase{{1920, 0}, {-1920 - 32769, 0}, {528, 382}, false}));

TEST(StoredPosition, WrittenBackAsTheWindowStandsWithoutOverflow)
{
    // The window's position less the origin gives the value to store; with the origin at zero it
    // stays the same.
    EXPECT_EQ(positionToStore(QPoint(375, 310), QPoint(0, 0)), QPoint(375, 310));
    // 100 - 1920 = -1820 and -20 - (-1080) = 1060.
    EXPECT_EQ(positionToStore(QPoint(100, -20), QPoint(1920, -1080)), QPoint(-1820, 1060));
    // INT_MAX + 1920 and INT_MIN - 1080 both leave the range of int, so each coordinate stops at
    // the limit it passed.
    EXPECT_EQ(positionToStore(QPoint(INT_MAX, INT_MIN), QPoint(-1920, 1080)), QPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(positionToStore(QPoint(INT_MIN, INT_MAX), QPoint(1, -1)), QPoint(INT_MIN, INT_MAX));

    // Top=2147483647 goes back into the file as it came.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, "[Form]\r\nTop=2147483647\r\nLeft=-2147483648\r\n");
    const StoredSettings read = readSettings(path, StoredSettings{QPoint(7, 8), Qt::white});
    // The position goes through positionToStore with a zero origin, so reading and writing back
    // must not change the extreme values. The colour was not in the file, so the default white is
    // added as a new M1 section.
    writeSettings(path, StoredSettings{positionToStore(read.position, QPoint(0, 0)), read.background});
    EXPECT_EQ(readBytes(path),
              QByteArray("[Form]\r\nTop=2147483647\r\nLeft=-2147483648\r\n[M1]\r\nMR=255\r\nMG=255\r\nMB=255\r\n"));
}

// --- reading the profile ---

struct ReadCase
{
    const char* section;
    const char* key;
    const char* value;
};

// The plain tests below share this suite name. They do not clash, as the instantiated suite is
// called Table/ProfileRead, so a filter on ProfileRead.* alone leaves out the table.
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
    // Written as raw bytes: the CP932 sequences must reach the reader undecoded, and the lone CR
    // after top=99 must stay a line end of its own.
    writeBytes(path, content);

    const ProfileFile file(path);
    // Names and value are given in UTF-8 and compared as decoded text, so a wrong decoding of the
    // file fails here. A null string equals an empty one in Qt, so the comparison does not tell a
    // missing key from an empty value.
    EXPECT_EQ(file.readString(QString::fromUtf8(GetParam().section), QString::fromUtf8(GetParam().key)),
              QString::fromUtf8(GetParam().value))
        << GetParam().section << "/" << GetParam().key;
}

// The first of several equal keys wins, so Top is 12 and not 99. One pair of quotes, single or
// double, is taken off and the spaces inside it are kept, while a quote without its partner stays.
// The last two rows look for sections whose first bytes are 0xC0 and 0xE0: treated as one letter
// in two cases, as in Latin-1, both would find the section that stands first and give kanji.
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
    // Neither value is a likely fallback of the reader's own for the position, so getting it back
    // shows that the caller's defaults were used.
    const StoredSettings defaults{QPoint(-12, 40), QColor(255, 255, 255)};
    const StoredSettings read = readSettings(path, defaults);
    EXPECT_EQ(read.position, defaults.position);
    EXPECT_EQ(read.background, defaults.background);
    EXPECT_FALSE(QFileInfo::exists(path));
}

#ifdef Q_OS_LINUX
TEST(ProfileRead, PipesSocketsDevicesAndLinksToThemHoldNoSettings)
{
    // A pipe would block the start for ever, a link to /dev/zero read until memory ran out.
    const StoredSettings defaults{QPoint(-12, 40), QColor(10, 20, 30)};
    {
        // This link stands apart from the loop because its device never reports an end of file, so
        // a reader that only guards against blocking would still fail here.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        const StoredSettings read = readSettings(path, defaults);
        EXPECT_EQ(read.position, defaults.position);
        EXPECT_EQ(read.background, defaults.background);
    }
    for (const nonregular::Kind kind : nonregular::kindsToTest()) {
        // Each kind is tried as mimi.ini itself and behind a link of that name, since a check of
        // the name alone would see just the link.
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(nonregular::nameOf(kind)) + (throughLink ? " through a link" : ""));
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("mimi.ini"));
            const QString nodePath = throughLink ? folder.filePath(QStringLiteral("node")) : path;
            // The node has to live until after isIntact, so it is an object of this loop pass.
            const nonregular::NonRegularFile node(kind, nodePath);
            ASSERT_TRUE(node.made());
            if (throughLink) {
                ASSERT_TRUE(QFile::link(nodePath, path));
            }

            const StoredSettings read = readSettings(path, defaults);
            EXPECT_EQ(read.position, defaults.position);
            EXPECT_EQ(read.background, defaults.background);
            // Giving defaults is not enough: the reading must also leave the node as it was.
            EXPECT_TRUE(node.isIntact());
        }
    }
}
#endif

TEST(ProfileRead, AFileOverTheLimitHoldsNoSettings)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const QByteArray settings("[Form]\r\nTop=5\r\n");
    // The semicolons follow the last line end and so form one long comment line. They bring the
    // file to the limit without touching the settings before them.
    const QByteArray padding(maxProfileFileSize - settings.size(), ';');
    const StoredSettings defaults{QPoint(1, 2), Qt::white};

    writeBytes(path, settings + padding);  // exactly at the limit
    // Top=5 is read as y = 5, while x = 1 is the default, as the file has no Left.
    EXPECT_EQ(readSettings(path, defaults).position, QPoint(1, 5));
    writeBytes(path, settings + padding + ';');
    // One byte more and the whole file is passed over, so Top falls back to 2 although it stands
    // at the very start.
    EXPECT_EQ(readSettings(path, defaults).position, QPoint(1, 2));
}

// --- writing the profile ---

TEST(ProfileWrite, NewFileHoldsTheFiveKeysInOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeSettings(path, StoredSettings{QPoint(-12, 34), QColor(0, 0, 128)});
    // Top comes before Left in the file, so the y value 34 is written first and the x value -12
    // second. A new file gets CR LF line ends.
    EXPECT_EQ(readBytes(path), QByteArray("[Form]\r\nTop=34\r\nLeft=-12\r\n[M1]\r\nMR=0\r\nMG=0\r\nMB=128\r\n"));

    // The defaults differ from what was written, so a value that was not found again would show.
    const StoredSettings read = readSettings(path, StoredSettings{QPoint(1, 1), QColor(1, 1, 1)});
    EXPECT_EQ(read.position, QPoint(-12, 34));
    EXPECT_EQ(read.background, QColor(0, 0, 128));
}

struct WriteCase
{
    // Becomes part of the test's name through the function at the end of the table, so it must be
    // unique and made of letters and digits, as GoogleTest requires.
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
    // The same settings for every row: Left=5, Top=6 and the colour 1, 2, 3. The rows differ only
    // in what the file held before.
    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
    EXPECT_EQ(readBytes(path), GetParam().after);
}

// In the first row [form] is taken for Form and keeps its spelling. Left is rewritten where it
// stands and gets CR LF, the file's first line end, though its old line ended in LF. Top has no
// line yet, so it goes after Extra=1 and before the empty line that closes the section; the Top=9
// under [Other] is not touched. M1 is missing and is added at the end. In the second row MR goes
// into the first M1 section, although a later one already holds MR=4.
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
              "; only\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n[Form]\r\nTop=6\r\nLeft=5\r\n"},
    // Every line written ends as the file's lines end: those of the first line end.
    WriteCase{"LinesEndingInLfAlone",
              "; notes\n[Form]\nTop=1\n\n[Other]\nKey=v\n",
              "; notes\n[Form]\nTop=6\nLeft=5\n\n[Other]\nKey=v\n[M1]\nMR=1\nMG=2\nMB=3\n"},
    WriteCase{"LinesEndingInLfAloneLastWithout",
              "[M1]\nMG=9",
              "[M1]\nMG=2\nMR=1\nMB=3\n[Form]\nTop=6\nLeft=5\n"},
    WriteCase{"LinesEndingInCrAlone",
              "[Form]\rTop=1\r",
              "[Form]\rTop=6\rLeft=5\r[M1]\rMR=1\rMG=2\rMB=3\r"},
    WriteCase{"MixedEndsTakeTheFirst",
              "; notes\n[Form]\r\nTop=1\r\n",
              "; notes\n[Form]\r\nTop=6\nLeft=5\n[M1]\nMR=1\nMG=2\nMB=3\n"},
    WriteCase{"EmptyFile",
              "",
              "[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n"},
    WriteCase{"OneLineWithoutEnd",
              "; notes",
              "; notes\r\n[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(ProfileWrite, ReadOnlyFileFailsAndStaysUnchanged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const QByteArray before("[Form]\r\nTop=1\r\n");
    writeBytes(path, before);
    // On Unix a rename asks for write permission on the folder, not on the file it replaces. The
    // file's own permission has to be respected by the writer itself for this test to pass.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    try {
        writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
        // FAIL leaves the test at once, so the checks after the try block run only when the Error
        // came.
        FAIL() << "writing a read-only settings file should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QFileInfo(path).absoluteFilePath() + QStringLiteral(". 許可がありません に書き込めません"));
    }
    EXPECT_EQ(readBytes(path), before);
    // No write permission may have been added on the way, neither for the owner nor for anyone
    // else.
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
    // Strictly less, so that at least one byte of the zeroed sun_path is left to end the copied
    // name.
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // Binding is what creates the socket's entry in the folder; nothing listens on it.
    ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    try {
        writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
        // ADD_FAILURE lets the test go on, so the check below and the closing of the socket still
        // happen.
        ADD_FAILURE() << "writing over a file that cannot be read should fail";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), path + QStringLiteral(". 通常のファイルではありません に書き込めません"));
    }
    const QFileInfo info(path);
    // Existing but neither a file nor a folder: the socket is still what stands at the path.
    EXPECT_TRUE(info.exists() && !info.isFile() && !info.isDir());
    ::close(socketHandle);
}
#endif

#ifdef Q_OS_LINUX
TEST(ProfileWrite, NeverReplacesAPipeSocketOrDeviceALinkLeadsTo)
{
    for (const nonregular::Kind kind : nonregular::kindsToTest()) {
        SCOPED_TRACE(nonregular::nameOf(kind));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        const QString nodePath = folder.filePath(QStringLiteral("node"));
        const nonregular::NonRegularFile node(kind, nodePath);
        ASSERT_TRUE(node.made());
        ASSERT_TRUE(QFile::link(nodePath, path));

        // The message names the link's path, the one the caller passed, not the node it leads to.
        EXPECT_EQ(errorOf([&] { writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)}); }),
                  path + QStringLiteral(". 通常のファイルではありません に書き込めません"));
        EXPECT_TRUE(node.isIntact());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        // QDir::System is needed for pipes, sockets and devices to be listed at all, and
        // QDir::Hidden so that a temporary file left behind would show.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                                QDir::Name),
                  QStringList({QStringLiteral("mimi.ini"), QStringLiteral("node")}));
    }
}
#endif

TEST(ProfileWrite, AFileOverTheLimitIsNotReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // The semicolons alone reach the limit, so the 15 bytes of settings before them put the file
    // over it.
    const QByteArray before = "[Form]\r\nTop=1\r\n" + QByteArray(maxProfileFileSize, ';');
    writeBytes(path, before);
    // Reading such a file quietly gives the defaults. Writing on that basis would put a file with
    // the new keys alone in place of the learner's, so here it has to be an error.
    EXPECT_EQ(errorOf([&] { writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)}); }),
              path + QStringLiteral(". ファイルが大きすぎます に書き込めません"));
    EXPECT_EQ(readBytes(path), before);
}

TEST(ProfileWrite, ThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config")));
    const QString target = folder.filePath(QStringLiteral("config/settings.ini"));
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(target, "; mine\r\n");
    // The link's text is relative, so it must be resolved from the folder the link stands in and
    // not from the working directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("config/settings.ini"), path));

    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});

    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("; mine\r\n[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n"));
    // The folder the link leads to holds only the settings file again: no temporary file stayed
    // beside it.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("config"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")});
}

#ifdef Q_OS_UNIX
TEST(ProfileWrite, FullDiskLeavesTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    const QByteArray before("; notes of the learner\r\n[Form]\r\nTop=1\r\n");
    writeBytes(path, before);

    // The write fails after 16 bytes, as on a full disk.
    EXPECT_EQ(childprocess::exitCodeWithFileSizeLimit(16, [&] {
                  // The message is compared inside the call and comes back as an exit code, since
                  // a check that failed in a child process would not be counted here. The file
                  // size limit ends the write with EFBIG, so the expected reason speaks of a file
                  // too large and not of a full disk.
                  return childprocess::outcomeOf(
                      errorOf([&] { writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)}); }),
                      path + QStringLiteral(". ファイルが大きすぎます に書き込めません"));
              }),
              childprocess::expectedMessage)
        << childprocess::outcomeLegend;
    EXPECT_EQ(readBytes(path), before);
    // The part written before the failure must not stay behind as a temporary file.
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
                EXPECT_EQ(error.message(),
                          path + QStringLiteral(". そのようなファイルやディレクトリはありません に書き込めません"));
                // Thrown on so that EXPECT_THROW sees it; the inner catch is there only to look at
                // the message.
                throw;
            }
        },
        Error);
    // A failed write must not create the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

#ifdef Q_OS_LINUX
// What stands in the settings file's place, and the reason its write error gives: the
// system's, as the word book's messages give theirs. What is there stays as it was.
TEST(ProfileWrite, ErrorsSayWhyTheFileCannotBeWritten)
{
    struct Case
    {
        const char* name;
        // Puts the obstacle at the path and tells whether that worked.
        std::function<bool(const QString& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a file of 100 MB",
         [](const QString& path) {
             QFile file(path);
             // Only the length is set and no data is written, so the 100 MB need hardly any room
             // where the file system keeps sparse files.
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(100) << 20);
         },
         "ファイルが大きすぎます"},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }, "ディレクトリです"},
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; },
         "通常のファイルではありません"},
        {"a device node",
         [](const QString& path) {
             // The user is asked for first, so without root nothing is tried and the case is
             // skipped below.
             return ::geteuid() == 0
                 && ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, nonregular::nullDevice) == 0;
         },
         "通常のファイルではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        if (!c.make(path)) {
            // The device node is the one case that may be skipped; for another name this assertion
            // stops the test.
            ASSERT_STREQ(c.name, "a device node") << "could not make it";
            continue;  // only root makes device nodes
        }
        const QFileInfo before(path);
        EXPECT_EQ(errorOf([&] { writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)}); }),
                  path + QStringLiteral(". ") + QString::fromUtf8(c.reason) + QStringLiteral(" に書き込めません"));
        const QFileInfo after(path);
        // Size and kind are compared with what was seen before the write, and the listing below
        // shows that nothing was added beside it.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("mimi.ini")}));
    }
}
#endif

TEST(ProfileWrite, KeysWrittenBeforeAFailureKeepTheirValues)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    ProfileFile file(path);
    // Each writeInteger reaches the disk by itself, so the file exists after this line and its
    // permissions can be taken away.
    file.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 10);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    EXPECT_THROW(file.writeInteger(QStringLiteral("Form"), QStringLiteral("Left"), 20), Error);
    // The object must hold what the file holds: Top was written and stays 10, while the failed
    // Left must not be remembered and gives the fallback -1.
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), 10);
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1), -1);
}

TEST(ProfileWrite, KeepsTheFilePermissions)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, "[Form]\r\n");
    // The group's read permission is the telling part: a new file open to its owner alone would
    // lose it when it takes the old one's place.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});
    // Qt keeps the owner in 0x7000, the group in 0x0070 and the others in 0x0007. The bits in
    // 0x0700 are reported for the current user as well and would make the comparison fail.
    const auto ownerGroupOther = QFile::Permissions(0x7077);  // without the current user's bits
    EXPECT_EQ(QFileInfo(path).permissions() & ownerGroupOther, permissions);
}

// The settings are written in one replace of the file, with exactly the bytes that
// writing the five keys one by one gives, whatever the file held before.
TEST(ProfileWrite, AllKeysAtOnceGiveTheBytesOfKeyByKeyWrites)
{
    // Between them the contents have no lines at all, mixed line ends and a last line without one,
    // duplicate keys and sections, empty lines inside sections, and a line outside any section.
    const QByteArray befores[] = {
        "",
        "; notes\n[form]\r\nLeft = 0x10 \r\nExtra=1\r\n\r\n[Other]\r\nTop=9",
        "[M1]\rMB=7\rmb=8\r[Form]\rTop=1\r[M1]\rMR=4\r",
        "[M1]\n\n\n[Form]\n\n",
        "orphan=1",
    };
    for (const QByteArray& before : befores) {
        QTemporaryDir folder;
        const QString once = folder.filePath(QStringLiteral("once.ini"));
        const QString keyByKey = folder.filePath(QStringLiteral("keys.ini"));
        writeBytes(once, before);
        writeBytes(keyByKey, before);
        const StoredSettings settings{QPoint(-7, 1234), QColor(255, 0, 17)};
        writeSettings(once, settings);
        ProfileFile file(keyByKey);
        // The order must be that of writeSettings, as a key not yet in the file is added after
        // those already in its section, and so the order shows in the bytes.
        file.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 1234);
        file.writeInteger(QStringLiteral("Form"), QStringLiteral("Left"), -7);
        file.writeInteger(QStringLiteral("M1"), QStringLiteral("MR"), 255);
        file.writeInteger(QStringLiteral("M1"), QStringLiteral("MG"), 0);
        file.writeInteger(QStringLiteral("M1"), QStringLiteral("MB"), 17);
        EXPECT_EQ(readBytes(once), readBytes(keyByKey)) << before.toStdString();
    }
}

#ifdef Q_OS_LINUX
// The file system's events in a folder, taken as they come.
class FolderEvents
{
public:
    // The watch does not block, so take can read until nothing is left. IN_CLOEXEC keeps the
    // handle out of programs started from this process.
    FolderEvents(const QString& folder, std::uint32_t mask)
        : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_watch >= 0 && ::inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), mask) < 0) {
            ::close(m_watch);
            // A failed watch ends up like a failed start: isValid gives false and the destructor
            // does not close the handle a second time.
            m_watch = -1;
        }
    }
    ~FolderEvents()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    // A copy would close the same handle twice.
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool isValid() const { return m_watch >= 0; }

    // The masks of the events on the file named name since the last call.
    std::vector<std::uint32_t> take(const char* name)
    {
        // Events under other names are read and dropped, so a later call for another name does not
        // find them any more.
        std::vector<std::uint32_t> masks;
        // Aligned for the event structure, because the bytes are read through a pointer to it
        // below.
        alignas(inotify_event) char buffer[8192];
        // A read gives whole events, as many as fit. With the queue empty it returns -1 at once
        // instead of waiting, and that ends the loop.
        for (ssize_t size; (size = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event on the watched folder itself has no name, and its len is 0.
                if (event->len > 0 && std::strcmp(event->name, name) == 0)
                    masks.push_back(event->mask);
                // The events vary in size: len counts the name with its padding zeros, so the next
                // one starts right after it.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return masks;
    }

private:
    int m_watch;
};

long countOf(const std::vector<std::uint32_t>& masks, std::uint32_t bit)
{
    // A mask can carry further bits beside the one asked for, so the bit is tested and not the
    // whole mask.
    return std::count_if(masks.begin(), masks.end(), [bit](std::uint32_t mask) { return (mask & bit) != 0; });
}

// What the folder sees while the settings are written: the file is put in place by
// exactly one rename, so a kill at any moment leaves the old file or the new one.
TEST(ProfileWrite, TheFileIsReplacedOnce)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, "[Form]\r\nTop=1\r\n");
    // Watched only after the first contents are in place, so the closing of that write is not
    // counted.
    FolderEvents events(folder.path(), IN_MOVED_TO | IN_CLOSE_WRITE);
    ASSERT_TRUE(events.isValid());
    writeSettings(path, StoredSettings{QPoint(5, 6), QColor(1, 2, 3)});

    // The kernel queues the events during the calls that cause them, so they are there without
    // waiting. What happens to a file under a temporary name is reported under that name and
    // dropped here.
    const std::vector<std::uint32_t> masks = events.take("mimi.ini");
    const long renamesOntoTheFile = countOf(masks, IN_MOVED_TO);
    const long writesOfTheFileInPlace = countOf(masks, IN_CLOSE_WRITE);
    EXPECT_EQ(renamesOntoTheFile, 1);
    // A write straight into mimi.ini would be counted here, and a kill in the middle of it could
    // leave half a file.
    EXPECT_EQ(writesOfTheFileInPlace, 0);
    EXPECT_EQ(readBytes(path), QByteArray("[Form]\r\nTop=6\r\nLeft=5\r\n[M1]\r\nMR=1\r\nMG=2\r\nMB=3\r\n"));
}

// Reading the settings opens the file once, not once a key; an object that wrote a
// key reads what it wrote.
TEST(ProfileRead, TheFileIsReadOnceForAllKeys)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(path, "[Form]\r\nTop=1\r\nLeft=2\r\n[M1]\r\nMR=3\r\nMG=4\r\nMB=5\r\n");
    // The watch starts after writeBytes, so the opening that created the file does not count.
    FolderEvents events(folder.path(), IN_OPEN);
    ASSERT_TRUE(events.isValid());

    const StoredSettings read = readSettings(path, StoredSettings{QPoint(0, 0), QColor(0, 0, 0)});
    EXPECT_EQ(read.position, QPoint(2, 1));
    EXPECT_EQ(read.background, QColor(3, 4, 5));
    // Taken before the object below opens the file again, so the count belongs to readSettings
    // alone.
    EXPECT_EQ(countOf(events.take("mimi.ini"), IN_OPEN), 1);

    // The same object reads, writes and reads again: Top changes from 1 to 9, and MB, which was
    // not written, still gives the 5 from the file.
    ProfileFile file(path);
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), 1);
    file.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 9);
    EXPECT_EQ(file.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), 9);
    EXPECT_EQ(file.readInteger(QStringLiteral("M1"), QStringLiteral("MB"), -1), 5);
}
#endif

} // namespace
