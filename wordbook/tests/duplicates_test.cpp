/*
 * Pins down how entries are compared with the lines of a word book, from the folding of single
 * texts up to the notice shown after an import. Text is folded first (case, width, outer spaces,
 * twin characters); the English half then decides whether a line is known, and the meaning whether
 * it is the same. An index built once and a single pass over the lines must give the same line
 * numbers, and the import sorting counts repeats within its own input as well.
 */
#include "wordbook/duplicates.h"

#include <gtest/gtest.h>

namespace {
// Gives words for the failure message, where the bare enum would show as a number.
const char* nameOf(Sameness sameness)
{
    switch (sameness) {
    case Sameness::New: return "new";
    case Sameness::Same: return "same";
    case Sameness::OtherMeaning: return "other meaning";
    }
    return "?";
}
}

TEST(Duplicates, AnEntryIsTheSameAnotherMeaningOrNewAsJudgingComparesCaseAndWidth)
{
    struct Case { const char16_t* existing; const char16_t* entry; Sameness sameness; };
    // The word book holds just the existing line, so each row stands alone. Spaces go from the
    // outside of each half: " apple _ りんご " is the same, while "app le" is new.
    const Case cases[] = {
        {u"apple_りんご", u"apple_りんご", Sameness::Same},
        {u"apple_りんご", u"Apple_りんご", Sameness::Same},
        {u"apple_りんご", u"APPLE_りんご", Sameness::Same},
        {u"apple_りんご", u"ａｐｐｌｅ_りんご", Sameness::Same},
        {u"ＡＰＰＬＥ_りんご", u"apple_りんご", Sameness::Same},
        {u"apple_りんご", u" apple _ りんご ", Sameness::Same},
        {u"apple_リンゴ", u"apple_ﾘﾝｺﾞ", Sameness::Same},
        {u"tilde_～", u"tilde_〜", Sameness::Same},
        {u"ice cream_アイス", u"ice　cream_アイス", Sameness::Same},
        {u"apple_りんご", u"apple_林檎", Sameness::OtherMeaning},
        {u"apple_りんご", u"Apple_林檎", Sameness::OtherMeaning},
        // Hiragana and katakana stay apart: judging keeps them apart unless asked.
        {u"apple_りんご", u"apple_リンゴ", Sameness::OtherMeaning},
        {u"apple_りんご", u"apples_りんご", Sameness::New},
        {u"apple_りんご", u"app le_りんご", Sameness::New},
        {u"apple_りんご", u"pear_なし", Sameness::New},
        // A line without "_" is all English: a heading, or an entry waiting for its meaning.
        {u"apple", u"Apple", Sameness::Same},
        {u"apple", u"apple_りんご", Sameness::OtherMeaning},
        {u"apple_りんご", u"apple", Sameness::OtherMeaning},
        {u"_りんご", u"_りんご", Sameness::Same},
        {u"_りんご", u"apple_りんご", Sameness::New},
    };
    for (const Case& c : cases) {
        const WordBookWords words(LineTexts{QString::fromUtf16(c.existing)});
        EXPECT_STREQ(nameOf(words.sameness(QString::fromUtf16(c.entry))), nameOf(c.sameness))
            << QString::fromUtf16(c.existing).toStdString() << " / " << QString::fromUtf16(c.entry).toStdString();
    }
}

TEST(Duplicates, TheFirstLineWithTheEnglishIsFound)
{
    const WordBookWords words(LineTexts{u"dog_犬"_qs, u"Apple_りんご"_qs, u"apple_林檎"_qs, u"heading"_qs});
    EXPECT_EQ(words.lineOfEnglish(u"apple"), 1);
    EXPECT_EQ(words.lineOfEnglish(u"ＡＰＰＬＥ "), 1);
    EXPECT_EQ(words.lineOfEnglish(u"dog"), 0);
    EXPECT_EQ(words.lineOfEnglish(u"heading"), 3);
    EXPECT_EQ(words.lineOfEnglish(u"cat"), -1);
    EXPECT_EQ(words.lineOfEnglish(u""), -1);
}

TEST(Duplicates, AnImportLeavesOutWhatIsThereAndNamesOtherMeanings)
{
    const LineTexts book{u"apple_りんご"_qs, u"Dog_犬"_qs};
    // The first two are in the book already, and the fifth and sixth repeat the fourth and third,
    // which leaves three to add.
    const ImportedLines lines = sortImportedLines(
        book, {u"APPLE_りんご"_qs, u"ｄｏｇ_犬"_qs, u"apple_林檎"_qs, u"cat_猫"_qs, u"Cat_猫"_qs, u"apple_林檎"_qs, u"dog_いぬ"_qs});
    EXPECT_EQ(lines.added, (QStringList{u"apple_林檎"_qs, u"cat_猫"_qs, u"dog_いぬ"_qs}));
    // The repeat of cat_猫 and of apple_林檎 within the file count as the same too.
    EXPECT_EQ(lines.same, 4);
    EXPECT_EQ(lines.otherMeaning, (QStringList{u"apple"_qs, u"dog"_qs}));
}

TEST(Duplicates, TheImportNoticeSaysWhatWasLeftOutOnlyWhenSomethingWas)
{
    struct Case { ImportedLines lines; const char16_t* notice; };
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("w%1").arg(i);
    // At most ten words are named and the rest become an ellipsis, while the count before them
    // stays whole, as in the last row.
    const Case cases[] = {
        {{{u"a_1"_qs, u"b_2"_qs}, 0, {}}, u"2 語を追加しました。"},
        {{{}, 0, {}}, u"0 語を追加しました。"},
        {{{u"a_1"_qs}, 3, {}}, u"1 語を追加しました。（同じ語 3 語は追加しませんでした。）"},
        {{{u"apple_林檎"_qs}, 0, {u"apple"_qs}}, u"1 語を追加しました。（意味の違う語 1 語：apple）"},
        {{{u"apple_林檎"_qs, u"dog_いぬ"_qs, u"cat_猫"_qs}, 2, {u"apple"_qs, u"dog"_qs}},
         u"3 語を追加しました。（同じ語 2 語は追加しませんでした。意味の違う語 2 語：apple, dog）"},
        {{twelve, 0, twelve},
         u"12 語を追加しました。（意味の違う語 12 語：w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, …）"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importNotice(c.lines), QString::fromUtf16(c.notice));
}

TEST(Duplicates, ComparableTextFoldsCaseWidthAndCp932Twins)
{
    EXPECT_EQ(comparableText(u"  ＡｐＰｌＥ\t"), u"apple"_qs);
    // A half-width kana and its sound mark become one character, so three go in and two come out;
    // a mark with no kana before it stays a character of its own.
    EXPECT_EQ(comparableText(u"ﾊﾟﾝ"), u"パン"_qs);
    EXPECT_EQ(comparableText(u"ﾞ"), u"゛"_qs);
    EXPECT_EQ(comparableText(u"〜"), comparableText(u"～"));
    EXPECT_EQ(comparableText(u"ｶ"), u"カ"_qs);
    EXPECT_EQ(comparableText(u"😀x"), u"😀x"_qs);
}

TEST(Duplicates, OnePassFindsTheSameLineAsTheIndex)
{
    const LineTexts book{u"dog_犬"_qs, u" Apple _りんご"_qs, u"apple_林檎"_qs, u"ｂｏｏｋ　_本"_qs, u"heading"_qs, u"ﾊﾟﾝ_bread"_qs};
    const WordBookWords words(book);
    for (const char16_t* english : {u"apple", u"APPLE", u"book", u"Book ", u"heading", u"dog", u"cat", u"", u"パン", u"ﾊﾟﾝ"}) {
        EXPECT_EQ(findLineOfEnglish(book, english), words.lineOfEnglish(english)) << QString::fromUtf16(english).toStdString();
    }
    EXPECT_EQ(findLineOfEnglish(book, u"book"), 3);
    EXPECT_EQ(findLineOfEnglish(book, u"パン"), 5);
}
