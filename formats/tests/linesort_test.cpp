#include "formats/linesort.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Lines in ascending byte order of their CP932 text; each pair of neighbours
// shows one rule of the order. The comments give the bytes that decide.
const QStringList ascending = {
    QStringLiteral(""),                 // the empty line is a prefix of every line
    QStringLiteral(" space"),           // 0x20
    QStringLiteral("0zero"),            // digits
    QStringLiteral("A"),                // a prefix sorts first
    QStringLiteral("AB_x"),             // B 0x42 < _ 0x5F
    QStringLiteral("A_y"),
    QStringLiteral("GO_行く"),          // O 0x4F < o 0x6F
    QStringLiteral("Go_行く"),
    QStringLiteral("Good_良い"),        // _ 0x5F < o 0x6F
    QStringLiteral("_under"),           // _ after upper case, before lower case
    QStringLiteral("apple pie_アップルパイ"),  // space 0x20 < _ 0x5F
    QStringLiteral("apple_りんご"),
    QStringLiteral("apple_りんご"),     // duplicates stay, side by side
    QStringLiteral("a\u00e9"),          // é: no CP932 character, after all others at its place
    QStringLiteral("a") + QChar(0xD800),  // a lone surrogate: its own value as the code point
    QStringLiteral("a\U0001F600"),      // an emoji: also none, its code point is larger
    QStringLiteral("~tilde"),           // 0x7E, the last ASCII line
    QStringLiteral("あ"),               // 0x82 0xA0
    QStringLiteral("ダ_da"),            // 0x83 0x5F
    QStringLiteral("英語_english"),     // 0x89 0x70
    QStringLiteral("ｱ"),                // half-width katakana 0xB1
    QStringLiteral("ﾝ"),                // 0xDD
    QStringLiteral("倏"),               // 0xE0 0xC5
    QStringLiteral("髙"),               // 0xEE 0xE0
    QStringLiteral("\U0001F600"),       // no CP932 character: after every CP932 lead byte
};

TEST(compareLines, FollowsTheByteOrder)
{
    for (qsizetype i = 0; i + 1 < ascending.size(); ++i) {
        const QString& a = ascending[i];
        const QString& b = ascending[i + 1];
        const int expected = a == b ? 0 : -1;
        EXPECT_EQ(compareLines(a, b), expected) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(compareLines(b, a), -expected) << b.toStdString() << " / " << a.toStdString();
        EXPECT_EQ(compareLines(a, a), 0) << a.toStdString();
    }
}

TEST(compareLines, EnglishBeforeJapaneseWhateverTheAsciiLine)
{
    // Every line that begins with an ASCII character, DEL included.
    for (char16_t first = 0x01; first < 0x80; ++first) {
        const QString line = QString(QChar(first)) + QStringLiteral("zzz");
        EXPECT_EQ(compareLines(line, QStringLiteral("英語_english")), -1) << int(first);
    }
}

TEST(SortedLines, GivesTheOrderFromAnyStart)
{
    QRandomGenerator random(20261215);
    for (int round = 0; round < 20; ++round) {
        QStringList shuffled = ascending;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(sortedLines(shuffled), ascending) << "round " << round;
    }
    EXPECT_EQ(sortedLines({}), QStringList());
}

TEST(SortedLines, WaveDashSortsWithTheFullWidthTildeAndOnlyEqualLinesCompareEqual)
{
    // 〜 (U+301C, typed on Linux) and ～ (U+FF5E) share the code 0x8160: the text
    // after them decides, and between equal keys the UTF-16 text.
    const QStringList tildeLines = {
        QStringLiteral("～あ"),
        QStringLiteral("\u301Cから"),
        QStringLiteral("\uFF5Eから"),
        QStringLiteral("\u301Cまで"),
        QStringLiteral("\uFF5Eまで"),
        QStringLiteral("\U0001F600"),
    };
    for (qsizetype i = 0; i + 1 < tildeLines.size(); ++i) {
        EXPECT_EQ(compareLines(tildeLines[i], tildeLines[i + 1]), -1) << i;
        EXPECT_EQ(compareLines(tildeLines[i + 1], tildeLines[i]), 1) << i;
    }
    QRandomGenerator random(301);
    for (int round = 0; round < 10; ++round) {
        QStringList shuffled = tildeLines;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_EQ(sortedLines(shuffled), tildeLines) << "round " << round;
    }
}

TEST(SortedLines, KeepsEveryLineOfALargeBook)
{
    // Many lines sharing long prefixes, so that keys differ only after eight bytes, and
    // lines whose keys are equal (〜 and ～ share a code); a book of 60,000 lines is
    // sorted in two halves that are then merged.
    for (const int count : {5000, 60000}) {
        SCOPED_TRACE(count);
        QStringList lines;
        QRandomGenerator random(7);
        for (int i = 0; i < count; ++i) {
            const QChar tilde = random.bounded(2) ? QChar(0x301C) : QChar(0xFF5E);
            lines.append(QStringLiteral("prefix_同じ始まり_%1%2").arg(random.bounded(count / 2)).arg(tilde));
        }
        QStringList expected = lines;
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return compareLines(a, b) < 0; });
        EXPECT_EQ(sortedLines(lines), expected);
        // The same order for lines held in a few large texts.
        const LineTexts texts(lines, 1000);
        QStringList viewed;
        for (const QStringView line : sortedLineViews(texts))
            viewed.append(line.toString());
        EXPECT_EQ(viewed, expected);
    }
}

} // namespace
