/*
 * Runs splitEntry over a table of lines, one test for each row. The first underscore parts English
 * from Japanese and later ones stay in the second half, as in snake and case_蛇; spaces are kept as
 * they are.
 */
#include "wordbook/entrysplit.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    // UTF-8, turned into a QString in the test. A line that is no entry leaves both halves empty.
    const char* line;
    bool isEntry;
    const char* english;
    const char* japanese;
};

class SplitEntry : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitEntry, SplitsAtTheFirstUnderscore)
{
    const EntrySplit split = splitEntry(QString::fromUtf8(GetParam().line));
    EXPECT_EQ(split.isEntry, GetParam().isEntry);
    EXPECT_EQ(split.english, QString::fromUtf8(GetParam().english));
    EXPECT_EQ(split.japanese, QString::fromUtf8(GetParam().japanese));
}

INSTANTIATE_TEST_SUITE_P(Table, SplitEntry, testing::Values(
    SplitCase{"_", true, "", ""},
    SplitCase{"a_", true, "a", ""},
    SplitCase{"_a", true, "", "a"},
    SplitCase{"apple_りんご", true, "apple", "りんご"},
    SplitCase{"snake_case_蛇", true, "snake", "case_蛇"},
    // ダ, ＼ and 雲 end in the byte 0x5F in code page 932 and hold no separator.
    SplitCase{"ダ_da", true, "ダ", "da"},
    SplitCase{"ダンス", false, "", ""},
    SplitCase{"＼雲", false, "", ""},
    SplitCase{"動詞", false, "", ""},
    SplitCase{"", false, "", ""},
    SplitCase{" a _ b ", true, " a ", " b "}));

} // namespace
