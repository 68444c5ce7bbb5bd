// The review's keys of the settings file.
#include "study/reviewsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty here. The one test that uses it looks for text in
// the bytes, so a missing file fails there rather than passing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper, so a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE. The bytes are on disk on return, since QFile closes when it goes out of
// scope.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Exactly 21 numbers. The test looks up the first (0.3), the third (2.9) and the last (0.45) to
// see that order and count survive the reading.
const char* const twentyOneNumbers = "0.3, 1.2931, 2.9, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796, "
                                     "1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.45";

TEST(ReviewSettings, ReadWithBadValuesAsTheDefaults)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        double retention;
        bool fitted;
    };
    // Both ends of the retention range, 0.70 and 0.97, are taken. A value outside it gives the
    // default 0.9, not the nearest end: 0.99 reads as 0.9. A parameter list counts as a whole or
    // not at all: the word makes 22 entries, while the list with nan has the right 21, so there
    // the value itself must be refused.
    const Case cases[] = {
        {"no file", {}, 0.9, false},
        {"other sections only", "[Form]\r\nTop=10\r\n", 0.9, false},
        {"retention given", "[Review]\r\nRetention=0.85\r\n", 0.85, false},
        {"lowest and spaced", "[review]\r\n retention = 0.70 \r\n", 0.7, false},
        {"highest", "[Review]\r\nRetention=0.97\r\n", 0.97, false},
        {"too low", "[Review]\r\nRetention=0.5\r\n", 0.9, false},
        {"too high", "[Review]\r\nRetention=0.99\r\n", 0.9, false},
        {"a percentage", "[Review]\r\nRetention=90\r\n", 0.9, false},
        {"no number", "[Review]\r\nRetention=high\r\n", 0.9, false},
        {"parameters", QByteArray("[Review]\r\nParameters=") + twentyOneNumbers + "\r\n", 0.9, true},
        {"twenty numbers", "[Review]\r\nParameters=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n", 0.9, false},
        {"a word among them", QByteArray("[Review]\r\nParameters=x, ") + twentyOneNumbers + "\r\n", 0.9, false},
        {"not a number", "[Review]\r\nParameters=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,nan\r\n", 0.9,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        // The {} of the first case is a null array, so no file is written and the path names
        // nothing.
        if (!c.file.isNull()) {
            ASSERT_NO_FATAL_FAILURE(writeAll(path, c.file));
        }
        const ReviewSettings settings = readReviewSettings(path);
        EXPECT_DOUBLE_EQ(settings.retention, c.retention);
        EXPECT_EQ(settings.fitted, c.fitted);
        if (c.fitted) {
            EXPECT_DOUBLE_EQ(settings.parameters[0], 0.3);
            EXPECT_DOUBLE_EQ(settings.parameters[2], 2.9);
            EXPECT_DOUBLE_EQ(settings.parameters[20], 0.45);
        } else {
            // A refused list must leave no part of itself behind: all the parameters are compared.
            EXPECT_EQ(settings.parameters, defaultMemoryParameters());
        }
    }
}

TEST(ReviewSettings, NewItemsADayAreAWholeNumberUpTo9999)
{
    struct Case
    {
        QByteArray value;
        int newPerDay;
    };
    // Out of range means the default here too: 10000 gives 10, not 9999. The null value at the end
    // stands for a section without the key.
    const Case cases[] = {{"25", 25}, {"0", 0}, {"9999", 9999}, {" 3 ", 3}, {"10000", 10},
                          {"-1", 10}, {"2.5", 10}, {"many", 10}, {{}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        ASSERT_NO_FATAL_FAILURE(
            writeAll(path, c.value.isNull() ? QByteArray("[Review]\r\n") : "[Review]\r\nNewPerDay=" + c.value + "\r\n"));
        EXPECT_EQ(readReviewSettings(path).newPerDay, c.newPerDay);
    }
}

TEST(ReviewSettings, ParametersOutsideTheirBoundsAreMovedIn)
{
    // Unlike the retention, a parameter out of bounds is moved to the nearest bound and the list
    // still counts: 0 becomes 0.001, 11 becomes 10 and 0.05 becomes 0.1. The 3 at index 3 is
    // within its bounds and stays.
    const auto parameters = parseMemoryParameters(
        QStringLiteral("0, 1, 2, 3, 11, 0.5, 1, 0.9, 1, 0.1, 1, 1, 0.1, 0.5, 1, 0.5, 2, 3, 0.1, 0.1, 0.05"));
    // Stops the test before an empty result would be dereferenced below.
    ASSERT_TRUE(parameters);
    EXPECT_DOUBLE_EQ((*parameters)[0], 0.001);
    EXPECT_DOUBLE_EQ((*parameters)[4], 10.0);
    EXPECT_DOUBLE_EQ((*parameters)[7], 0.75);
    EXPECT_DOUBLE_EQ((*parameters)[17], 2.0);
    EXPECT_DOUBLE_EQ((*parameters)[20], 0.1);
    EXPECT_DOUBLE_EQ((*parameters)[3], 3.0);
}

TEST(ReviewSettings, FittedParametersAreWrittenBesideTheOtherLines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // A comment, a section before and a section after [Review] show whether the writer touches
    // anything but its own key.
    writeAll(path, "; mine\r\n[Form]\r\nTop=10\r\n[Review]\r\nRetention=0.85\r\n[M1]\r\nMR=1\r\n");
    MemoryParameters fitted = defaultMemoryParameters();
    fitted[20] = 0.3141;
    fitted[4] = 7.25;
    writeFittedParameters(path, fitted);
    const QByteArray text = readAll(path);
    // The new line must come last in [Review], before [M1]. The numbers' text is left open here
    // and checked by reading it back.
    EXPECT_TRUE(text.startsWith("; mine\r\n[Form]\r\nTop=10\r\n[Review]\r\nRetention=0.85\r\nParameters="));
    EXPECT_TRUE(text.endsWith("\r\n[M1]\r\nMR=1\r\n"));
    const ReviewSettings settings = readReviewSettings(path);
    EXPECT_TRUE(settings.fitted);
    EXPECT_DOUBLE_EQ(settings.retention, 0.85);
    // The tolerance is relative, as the numbers pass through text: 7.25 may come back off by
    // 0.0000725.
    for (std::size_t i = 0; i < fitted.size(); ++i)
        EXPECT_NEAR(settings.parameters[i], fitted[i], std::abs(fitted[i]) * 1e-5) << i;
}

}
