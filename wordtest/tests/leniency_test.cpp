/*
 * Checks how lenient judging of typed answers behaves, from the single comparison up to the
 * settings that switch it on. Tables of typed and expected texts go through judgeAnswerText or
 * answerDiff, and each result is compared with the verdict, the rules credited or the runs written
 * beside it. Rule sets are spelled as letters throughout, so tables, quiz tests and settings tests
 * share one notation. The quiz tests then draw, judge and overrule in that order, since an
 * overruling belongs to the question just judged. The last test reads and rewrites the rules in an
 * ini file and compares its bytes.
 */
#include "wordtest/answerdiff.h"
#include "wordtest/judgingsettings.h"
#include "wordtest/leniency.h"
#include "wordtest/wordtest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Rules by letter: c case, w width, k kana, a alternatives, o optional parts.
JudgingRules rules(const char* letters)
{
    // Starts from the default rule set, so an empty string means no leniency at all; each letter
    // then only switches one rule on.
    JudgingRules r;
    for (const char* l = letters; *l; ++l) {
        switch (*l) {
        case 'c': r.ignoreCase = true; break;
        case 'w': r.ignoreWidth = true; break;
        case 'k': r.kanaAsOne = true; break;
        case 'a': r.alternatives = true; break;
        case 'o': r.optionalParts = true; break;
        // A letter outside the five is recorded as a failure and the loop goes on, so a typing
        // slip in a table cannot pass as a weaker rule set.
        default: ADD_FAILURE() << "no rule " << *l;
        }
    }
    return r;
}

// The order of the letters has no effect, because each sets its own flag.
const char* const everyRule = "cwkao";

// One row of a judging table: two UTF-8 texts, the rules switched on, and the verdict wanted.
struct JudgeCase
{
    const char* typed;
    const char* expected;
    const char* rulesOn;
    bool right;
    // Empty for a wrong answer, and also for a right one that equals the expected text without
    // help from a rule.
    const char* madeRightBy;  // letters, as rulesOn
};

// Runs every row even after one fails, and prints the row's texts and rules, since the failing
// line number is the same for all rows.
void checkCases(const std::vector<JudgeCase>& cases)
{
    for (const JudgeCase& c : cases) {
        const Judgement judgement =
            judgeAnswerText(QString::fromUtf8(c.typed), QString::fromUtf8(c.expected), rules(c.rulesOn));
        EXPECT_EQ(judgement.right, c.right)
            << "typed \"" << c.typed << "\" expected \"" << c.expected << "\" rules " << c.rulesOn;
        // Compares the whole set, so crediting a rule that was not needed fails just as leaving
        // out a needed one does.
        EXPECT_EQ(judgement.madeRightBy, rules(c.madeRightBy))
            << "typed \"" << c.typed << "\" expected \"" << c.expected << "\" rules " << c.rulesOn << ": by "
            << leniencyNote(judgement.madeRightBy).toStdString();
    }
}
}

TEST(judgeAnswerText, WithEveryRuleOffJudgesTrimmedExactEquality)
{
    checkCases({
        {"apple", "apple", "", true, ""},
        {" \tapple \r\n", "apple", "", true, ""},
        {"apple", "  apple ", "", true, ""},
        {"Apple", "apple", "", false, ""},
        {"ａｐｐｌｅ", "apple", "", false, ""},
        {"apple　", "apple", "", false, ""},
        {"リンゴ", "りんご", "", false, ""},
        {"走る", "走る／経営する", "", false, ""},
        {"走る", "(〜を)走る", "", false, ""},
        {"", "", "", true, ""},
        {"   ", "", "", true, ""},
        {"", "apple", "", false, ""},
        {"   ", "apple", "", false, ""},
        // The wave dash an input method types and the full-width tilde of a word book
        // made on Windows are the same CP932 character.
        {"〜を", "～を", "", true, ""},
        {"𠮷野家", "𠮷野家", "", true, ""},
        {"𠮷野家", "吉野家", "", false, ""},
    });
}

TEST(judgeAnswerText, EachRuleAloneMakesRightWhatItCoversAndNamesItself)
{
    // The false rows mark where one rule stops. "Ａpple" differs from "apple" in width and case:
    // width alone leaves "Apple", case alone leaves "ａpple". Likewise "ｱ" must first become "ア"
    // before the kana rule can match "あ". Brackets are decided one by one, so "a(b)(c)d" accepts
    // "abd" as well as "ad". Leaving out "(a)" closes the gap to one space, which is why "take
    // look" with two is wrong.
    checkCases({
        // Case: ASCII, full-width Latin, letters outside CP932.
        {"Apple", "apple", "c", true, "c"},
        {"ＡＰＰＬＥ", "ａｐｐｌｅ", "c", true, "c"},
        {"CAFÉ", "café", "c", true, "c"},
        {"Ａpple", "apple", "c", false, ""},
        {"apple", "orange", "c", false, ""},
        // Width: Latin, digits, punctuation, the ideographic space, half-width katakana
        // with their sound marks joined, a sound mark alone.
        {"ａｐｐｌｅ", "apple", "w", true, "w"},
        {"１２３！？", "123!?", "w", true, "w"},
        {"apple　", "apple", "w", true, "w"},
        {"a　b", "a b", "w", true, "w"},
        {"ｶﾞｯｺｳ", "ガッコウ", "w", true, "w"},
        {"ﾊﾟﾝ", "パン", "w", true, "w"},
        {"ﾞ", "゛", "w", true, "w"},
        {"ｶﾞｯｺｳ", "がっこう", "w", false, ""},
        {"Ａpple", "apple", "w", false, ""},
        // Kana.
        {"リンゴ", "りんご", "k", true, "k"},
        {"りんご", "リンゴ", "k", true, "k"},
        {"ヴァイオリン", "ゔぁいおりん", "k", true, "k"},
        {"りんご", "林檎", "k", false, ""},
        {"ｱ", "あ", "k", false, ""},
        // Alternatives: each separator, parts trimmed, the whole still right.
        {"走る", "走る／経営する", "a", true, "a"},
        {"経営する", "走る／経営する", "a", true, "a"},
        {"走る／経営する", "走る／経営する", "a", true, ""},
        {"manage", "run / manage", "a", true, "a"},
        {"run", "run; manage", "a", true, "a"},
        {"manage", "run；manage", "a", true, "a"},
        {"駆ける", "走る、駆ける", "a", true, "a"},
        {"jog", "run,jog", "a", true, "a"},
        {"run manage", "run/manage", "a", false, ""},
        {"run/", "run/manage", "a", false, ""},
        // "・" joins katakana words; it separates nothing.
        {"ロック", "ロック・バンド", "a", false, ""},
        // Optional parts: left out, typed without brackets, typed with them.
        {"走る", "(〜を)走る", "o", true, "o"},
        {"〜を走る", "(〜を)走る", "o", true, "o"},
        {"(〜を)走る", "(〜を)走る", "o", true, ""},
        {"走る", "（〜を）走る", "o", true, "o"},
        {"（〜を）走る", "(〜を)走る", "o", false, ""},
        {"take look", "take (a) look", "o", true, "o"},
        {"take a look", "take (a) look", "o", true, "o"},
        {"takelook", "take (a) look", "o", false, ""},
        {"take  look", "take (a) look", "o", false, ""},
        {"run", "run (fast)", "o", true, "o"},
        {"run fast", "run (fast)", "o", true, "o"},
        {"runfast", "run (fast)", "o", false, ""},
        {"go", "(to) go", "o", true, "o"},
        {"ab", "a()b", "o", true, "o"},
        {"abd", "a(b)(c)d", "o", true, "o"},
        {"ad", "a(b)(c)d", "o", true, "o"},
    });
}

TEST(judgeAnswerText, SeparatorsAtTheEndsEmptyPartsAndBracketsAreHandledAsText)
{
    // The whole text is tried as it stands, so "/" equals "/" with no rule credited. Splitting
    // respects brackets: "a(b,c)/d" gives "a(b,c)" and "d", so "d" is right and "a" is not until
    // optional parts may be dropped too. Empty parts are no answers, so typing nothing does not
    // match "a//b".
    checkCases({
        {"run", "/run/", "a", true, "a"},
        {"run", "、run", "a", true, "a"},
        {"b", "a//b", "a", true, "a"},
        {"", "a//b", "a", false, ""},
        {"", "、", everyRule, false, ""},
        {"/", "/", "a", true, ""},
        // A separator inside brackets belongs to them.
        {"b", "a(b,c)", "a", false, ""},
        {"a", "a(b,c)", "ao", true, "o"},
        {"a", "a(b,c)/d", "a", false, ""},
        {"d", "a(b,c)/d", "a", true, "a"},
        // Nested or unclosed brackets are plain text.
        {"走る", "((〜を))走る", "o", false, ""},
        {"((〜を))走る", "((〜を))走る", "o", true, ""},
        {"ae", "a(b(c)d)e", "o", false, ""},
        {"abde", "a(b(c)d)e", "o", false, ""},
        {"走る", "(〜を走る", "o", false, ""},
        {"b", "a)b", "o", false, ""},
        {"a", "a)(b", "o", false, ""},
        // Nothing typed is never right by leaving everything out.
        {"", "(〜を)", "o", false, ""},
        {"  ", "(to)", everyRule, false, ""},
    });
}

TEST(judgeAnswerText, RulesCombineAndTheNoteNamesOnlyTheNeededOnes)
{
    // The credited set is the smallest that works. "ﾊｼﾙ" needs width to become "ハシル", kana to
    // become "はしる" and alternatives to pick the first part, hence "wka". "（〜を）走る" needs only
    // width, because once its brackets are folded it equals the whole expected text and nothing
    // has to be left out.
    checkCases({
        {"Ａpple", "apple", "cw", true, "cw"},
        {"Apple", "apple", everyRule, true, "c"},
        {"apple", "apple", everyRule, true, ""},
        {"banana", "apple", everyRule, false, ""},
        {"ｶﾞｯｺｳ", "がっこう", "wk", true, "wk"},
        {"ﾊｼﾙ", "はしる／かける", everyRule, true, "wka"},
        {"Run", "(to) run／manage", everyRule, true, "cao"},
        {"run", "(to) run／manage", "ca", false, ""},
        {"（〜を）走る", "(〜を)走る", "ow", true, "w"},
        {"ＴＡＫＥ Ａ ＬＯＯＫ", "take (a) look", everyRule, true, "cwo"},
        // A full-width comma separates only once it counts as ","
        {"jog", "run，jog", "a", false, ""},
        {"jog", "run，jog", "aw", true, "wa"},
        // Characters outside CP932 and surrogate pairs are single characters.
        {"𠮷", "𠮷／吉", "a", true, "a"},
        {"🍎", "🍎、りんご", everyRule, true, "a"},
        {"🍏", "🍎、りんご", everyRule, false, ""},
        {"𐐀", "𐐨", "c", true, "c"},
    });
}

TEST(leniencyNote, NamesEachRuleInItsOwnSentence)
{
    EXPECT_EQ(leniencyNote({}), QString());
    EXPECT_EQ(leniencyNote(rules("c")), QStringLiteral("大文字・小文字の違いは区別しませんでした"));
    const QString all = leniencyNote(allJudgingRules());
    // Five sentences with a mark between neighbours make four marks, so the note has no closing
    // one.
    EXPECT_EQ(all.count(QStringLiteral("。")), 4);
    for (const char* rule : {"c", "w", "k", "a", "o"})
        EXPECT_TRUE(all.contains(leniencyNote(rules(rule)))) << rule;
}

namespace {
// The wanted runs are written out in full, including which of two equally short differences is
// preferred.
struct DiffCase
{
    const char* typed;
    const char* expected;
    std::vector<DiffRun> runs;
};

// The typed answer from the runs (leftOut Missing) or the expected one (leftOut Extra).
QString joined(const std::vector<DiffRun>& runs, DiffRun::Kind leftOut)
{
    QString text;
    for (const DiffRun& run : runs) {
        // An OtherForm run carries both spellings, text as typed and expected as it should be, so
        // the expected side has to take the second. For "apxle" against "apple", leaving out
        // Missing gives back "apxle" and leaving out Extra gives "apple".
        if (run.kind == DiffRun::OtherForm && leftOut == DiffRun::Extra)
            text += run.expected;
        else if (run.kind != leftOut)
            text += run.text;
    }
    return text;
}

// Turns runs into one string so that a failed comparison prints readable text.
std::string shown(const std::vector<DiffRun>& runs)
{
    std::string text;
    // The kind is used as an index into the four signs, so its values must stay within 0 to 3; a
    // new kind needs a new sign. Expected text and form bits are printed for OtherForm runs alone.
    for (const DiffRun& run : runs)
        text += "=+-~"[run.kind] + std::string("[") + run.text.toStdString()
                + (run.kind == DiffRun::OtherForm ? "/" + run.expected.toStdString() + "/" + std::to_string(run.forms) : "")
                + "]";
    return text;
}
}

TEST(answerDiff, MarksTheFewestCharactersExtraOrMissing)
{
    using R = DiffRun;
    // Where characters are replaced, the Extra run comes before the Missing one. "kitten" has 4
    // characters in common with "sitting", leaving 2 extra and 3 missing. "😁" and "😂" begin with
    // the same UTF-16 unit, so a comparison by units would put half a character into the Same run.
    const DiffCase cases[] = {
        {"apple", "apple", {{R::Same, u"apple"_qs}}},
        {"  apple\t", "apple ", {{R::Same, u"apple"_qs}}},
        {"apxle", "apple", {{R::Same, u"ap"_qs}, {R::Extra, u"x"_qs}, {R::Missing, u"p"_qs}, {R::Same, u"le"_qs}}},
        {"aple", "apple", {{R::Same, u"ap"_qs}, {R::Missing, u"p"_qs}, {R::Same, u"le"_qs}}},
        {"apples", "apple", {{R::Same, u"apple"_qs}, {R::Extra, u"s"_qs}}},
        {"abc", "xyz", {{R::Extra, u"abc"_qs}, {R::Missing, u"xyz"_qs}}},
        {"kitten", "sitting",
         {{R::Extra, u"k"_qs}, {R::Missing, u"s"_qs}, {R::Same, u"itt"_qs}, {R::Extra, u"e"_qs}, {R::Missing, u"i"_qs}, {R::Same, u"n"_qs},
          {R::Missing, u"g"_qs}}},
        {"", "りんご", {{R::Missing, u"りんご"_qs}}},
        {"りんご", "", {{R::Extra, u"りんご"_qs}}},
        // A surrogate pair is one character, never split between runs.
        {"𠮷田", "吉田", {{R::Extra, u"𠮷"_qs}, {R::Missing, u"吉"_qs}, {R::Same, u"田"_qs}}},
        {"😀😁", "😀😂", {{R::Same, u"😀"_qs}, {R::Extra, u"😁"_qs}, {R::Missing, u"😂"_qs}}},
        // The same CP932 character is the same; Same runs are as typed.
        {"〜を", "～を", {{R::Same, u"〜を"_qs}}},
    };
    for (const DiffCase& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString expected = QString::fromUtf8(c.expected);
        const std::vector<DiffRun> runs = answerDiff(typed, expected);
        EXPECT_EQ(shown(runs), shown(c.runs)) << c.typed << " / " << c.expected;
    }
}

TEST(answerDiff, RunsGiveBackBothTextsAlsoBeyondTheComparisonTable)
{
    // The typed text has 3001 characters and the expected one 4500. The leading "x" denies them a
    // common beginning, while the 1500 "b" at the end are shared.
    const QString longTyped = QString(1500, QLatin1Char('a')) + QStringLiteral("差") + QString(1500, QLatin1Char('b'));
    const QString longExpected = QStringLiteral("x") + QString(1500, QLatin1Char('a')) + QString(1499, QLatin1Char('c'))
                                 + QString(1500, QLatin1Char('b'));
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("take a look"), QStringLiteral("take (a) look")},
        {QStringLiteral("へいわ"), QStringLiteral("平和")},
        {QStringLiteral("🍎ringo"), QStringLiteral("りんご🍎")},
        {longTyped, longExpected},
        {QString(2000, QLatin1Char('p')), QString(2000, QLatin1Char('q'))},
    };
    for (const auto& [typed, expected] : pairs) {
        const std::vector<DiffRun> runs = answerDiff(typed, expected);
        // Whatever route the comparison takes, dropping the Missing runs must restore the trimmed
        // typed text, and dropping the Extra runs the trimmed expected one.
        EXPECT_EQ(joined(runs, DiffRun::Missing), typed.trimmed());
        EXPECT_EQ(joined(runs, DiffRun::Extra), expected.trimmed());
        // Neighbours of one kind should have been merged. This holds for these pairs, which differ
        // in no width or case; OtherForm runs with different tags may stand side by side. Writing
        // k + 1 < size() avoids wrapping below zero when there are no runs.
        for (std::size_t k = 0; k + 1 < runs.size(); ++k)
            EXPECT_NE(runs[k].kind, runs[k + 1].kind);
    }
    // Beyond the table the common beginning and end are still found.
    const std::vector<DiffRun> runs = answerDiff(longTyped, longExpected);
    // Stops the test here on another count, as the lines below index into the runs.
    ASSERT_EQ(runs.size(), 3u);
    // The 1500 "a" occur in both texts, yet are reported as Extra: at this size the middle is not
    // compared character by character, only marked as extra and then missing.
    EXPECT_EQ(runs[0], (DiffRun{DiffRun::Extra, QString(1500, QLatin1Char('a')) + QStringLiteral("差")}));
    EXPECT_EQ(runs.back(), (DiffRun{DiffRun::Same, QString(1500, QLatin1Char('b'))}));
}

TEST(answerDiff, PairsCharactersOfAnotherWidthOrCaseAndTagsThem)
{
    using R = DiffRun;
    // The forms are bits that can be combined, and they describe the typed character, not the
    // expected one: "CD" typed for "ＣＤ" is half width.
    const unsigned full = R::FullWidth, half = R::HalfWidth, upper = R::UpperCase, lower = R::LowerCase;
    const DiffCase cases[] = {
        {"ａｎｃｉｅｎｔ", "ancient", {{R::OtherForm, u"ａｎｃｉｅｎｔ"_qs, u"ancient"_qs, full}}},
        {"FLOWER", "flower", {{R::OtherForm, u"FLOWER"_qs, u"flower"_qs, upper}}},
        {"tokyo", "Tokyo", {{R::OtherForm, u"t"_qs, u"T"_qs, lower}, {R::Same, u"okyo"_qs}}},
        {"CD", "ＣＤ", {{R::OtherForm, u"CD"_qs, u"ＣＤ"_qs, half}}},
        {"ｶﾒﾗ", "カメラ", {{R::OtherForm, u"ｶﾒﾗ"_qs, u"カメラ"_qs, half}}},
        {"カメラ", "ｶﾒﾗ", {{R::OtherForm, u"カメラ"_qs, u"ｶﾒﾗ"_qs, full}}},
        // Width and case at once, and an ideographic space for a space.
        {"Ｉｃｅ　cream", "ice cream",
         {{R::OtherForm, u"Ｉ"_qs, u"i"_qs, full | upper}, {R::OtherForm, u"ｃｅ　"_qs, u"ce "_qs, full}, {R::Same, u"cream"_qs}}},
        {"ａ", "Ａ", {{R::OtherForm, u"ａ"_qs, u"Ａ"_qs, lower}}},
        // With a missing and an extra character.
        {"APLE", "apple",
         {{R::OtherForm, u"AP"_qs, u"ap"_qs, upper}, {R::Missing, u"p"_qs}, {R::OtherForm, u"LE"_qs, u"le"_qs, upper}}},
        {"Catz", "cat",
         {{R::OtherForm, u"C"_qs, u"c"_qs, upper}, {R::Same, u"at"_qs}, {R::Extra, u"z"_qs}}},
        // Kana of the other script is another character, not another form.
        {"リンゴ", "りんご", {{R::Extra, u"リンゴ"_qs}, {R::Missing, u"りんご"_qs}}},
    };
    for (const DiffCase& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString expected = QString::fromUtf8(c.expected);
        const std::vector<DiffRun> runs = answerDiff(typed, expected);
        EXPECT_EQ(shown(runs), shown(c.runs)) << c.typed << " / " << c.expected;
        // No text in this table has blanks at its ends, so the runs must give back the texts
        // untrimmed.
        EXPECT_EQ(joined(runs, DiffRun::Missing), typed) << c.typed;
        EXPECT_EQ(joined(runs, DiffRun::Extra), expected) << c.typed;
    }
    // Width is named before case, whatever the order of the bits.
    EXPECT_EQ(formTag(R::FullWidth | R::UpperCase), QStringLiteral("全角・大文字"));
    EXPECT_EQ(diffDescription(answerDiff(QStringLiteral("ＦＬＯＷｅｒ"), QStringLiteral("flower"))),
              QStringLiteral("あなたの答え「ＦＬＯＷｅｒ」　正解「flower」　形の違う文字「ＦＬＯＷ」は全角・大文字、「ｅｒ」は全角"));
    EXPECT_EQ(diffDescription(answerDiff(QStringLiteral("APLE"), QStringLiteral("apple"))),
              QStringLiteral("あなたの答え「APLE」　正解「apple」　足りない文字「p」　形の違う文字「AP」は大文字、「LE」は大文字"));
}

TEST(diffDescription, ReadsTheDifferenceAsText)
{
    // The description groups by kind, not by place: both extra characters come under one heading,
    // then the missing one. A kind that does not occur gets no heading, as "aple" shows.
    EXPECT_EQ(diffDescription(answerDiff(QStringLiteral("axplle"), QStringLiteral("apple"))),
              QStringLiteral("あなたの答え「axplle」　正解「apple」　余分な文字「x」、「l」　足りない文字「p」"));
    EXPECT_EQ(diffDescription(answerDiff(QStringLiteral("aple"), QStringLiteral("apple"))),
              QStringLiteral("あなたの答え「aple」　正解「apple」　足りない文字「p」"));
}

namespace {
// A test of pairs "wordK" / "ことばK" that asks them in order, English to Japanese.
WordTest orderedTest(int pairs)
{
    PairTable table;
    for (int k = 0; k < pairs; ++k)
        table.append({QStringLiteral("word%1").arg(k), QStringLiteral("ことば%1").arg(k)});
    WordTest test;
    test.setPairs(std::move(table));
    // A constant in place of chance makes the draws repeatable; the tests below count on the pairs
    // coming as 0, 1, 2 and so on.
    test.setRandomSource([](int) { return 0; });
    test.start();
    return test;
}
}

TEST(WordTestVerdicts, AWrongAnswerCarriesItsDifferenceAndOnlyAWrongTypedOneMayBeOverruled)
{
    // Ten pairs are more than the five questions drawn here, so the test does not run out of them.
    WordTest test = orderedTest(10);
    // Before any verdict there is nothing to overrule.
    test.drawQuestion();
    EXPECT_FALSE(test.mayOverrule());
    EXPECT_FALSE(test.overrule());

    // "ぱ" typed for "ば" makes the answer wrong by a single character.
    const Verdict wrong = *test.judgeAnswer(QStringLiteral("ことぱ0"));
    EXPECT_EQ(wrong.text, QStringLiteral(" 残念！ 正解は [ ことば0 ]"));
    EXPECT_EQ(wrong.difference, answerDiff(QStringLiteral("ことぱ0"), QStringLiteral("ことば0")));
    EXPECT_FALSE(wrong.difference.empty());
    EXPECT_TRUE(test.mayOverrule());
    EXPECT_EQ(test.missedPairs().size(), 1u);
    // Overruling moves the pair across: the correct count goes from 0 to 1 and the missed list
    // from one entry to none.
    EXPECT_EQ(test.overrule(), QStringLiteral(" 正解にしました"));
    EXPECT_EQ(test.correctCount(), 1);
    EXPECT_TRUE(test.missedPairs().empty());
    // Once per question.
    EXPECT_FALSE(test.mayOverrule());
    // A refused overruling yields a false value and must leave the count as it was.
    EXPECT_FALSE(test.overrule());
    EXPECT_EQ(test.correctCount(), 1);

    // Nothing typed: no difference, nothing to overrule.
    test.drawQuestion();
    // An empty answer gets the solution without the " 残念！" of a wrong one, but its pair still
    // counts as missed.
    const Verdict empty = *test.judgeAnswer(QString());
    EXPECT_EQ(empty.text, QStringLiteral(" 正解は [ ことば1 ]"));
    EXPECT_TRUE(empty.difference.empty());
    EXPECT_FALSE(test.overrule());

    // A right answer: nothing to overrule.
    test.drawQuestion();
    const Verdict right = *test.judgeAnswer(QStringLiteral("ことば2"));
    EXPECT_TRUE(right.correct);
    EXPECT_TRUE(right.difference.empty());
    EXPECT_FALSE(test.overrule());
    // One by overruling, one by a right answer.
    EXPECT_EQ(test.correctCount(), 2);

    // A wrong verdict left alone: the next question takes the offer away, and the pair
    // stays missed.
    test.drawQuestion();
    test.judgeAnswer(QStringLiteral("x"));
    test.drawQuestion();
    EXPECT_FALSE(test.overrule());
    EXPECT_EQ(test.correctCount(), 2);
    // Left are word1, answered with nothing, and word3, answered "x"; word0 went out of the list
    // when it was overruled.
    ASSERT_EQ(test.missedPairs().size(), 2u);
    EXPECT_EQ(test.missedPairs().back().english, QStringLiteral("word3"));
}

TEST(WordTestVerdicts, TheRulesSetAreTheRulesJudgedBy)
{
    WordTest test = orderedTest(10);
    test.drawQuestion(Direction::JapaneseToEnglish);
    // With no rules set, "WORD0" for "word0" is wrong.
    EXPECT_FALSE(test.judgeAnswer(QStringLiteral("WORD0"))->correct);

    // Changed in the middle of a running test, the rules apply from the next judgement on.
    test.setJudgingRules(rules("c"));
    test.drawQuestion(Direction::JapaneseToEnglish);
    const Verdict verdict = *test.judgeAnswer(QStringLiteral("WORD1"));
    EXPECT_EQ(verdict.text, QStringLiteral(" 正解です！"));
    EXPECT_EQ(verdict.madeRightBy, rules("c"));
    // An answer made right by a rule is right in full: it is counted, and there is nothing to
    // overrule.
    EXPECT_FALSE(test.mayOverrule());
    EXPECT_EQ(test.correctCount(), 1);
}

TEST(JudgingSettings, FiveKeysOfTheTestSectionEachOffUnlessOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // The file does not exist yet; reading it gives the default rules.
    EXPECT_EQ(readJudgingRules(path), JudgingRules());

    // Covers the spellings a hand-edited file may have: a key in lower case with blanks around it
    // and a quoted "1" both count as on, while "0", "x" and the absent Alternatives count as off.
    // That leaves case and optional parts.
    const QByteArray before = "; mine\r\n[Form]\r\nTop=10\r\n[test]\r\nDraw=weighted\r\n ignorecase = 1 \r\n"
                              "IgnoreWidth=0\r\nKanaAsOne=x\r\nOptionalParts=\"1\"\r\n[M1]\r\nMR=1\r\n";
    {
        // The inner block destroys the file object, which flushes and closes it before the rules
        // are read back.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    EXPECT_EQ(readJudgingRules(path), rules("co"));

    writeJudgingRules(path, rules("wka"));
    EXPECT_EQ(readJudgingRules(path), rules("wka"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Present keys are rewritten where they stand, in their standard spelling, so " ignorecase = 1
    // " becomes "IgnoreCase=0". The absent Alternatives is added at the end of its section, before
    // [M1]. The comment line, the other keys and sections, their order and the CRLF line ends must
    // survive unchanged; the file is read without text mode so that the line ends show.
    EXPECT_EQ(file.readAll().toStdString(), std::string("; mine\r\n[Form]\r\nTop=10\r\n[test]\r\nDraw=weighted\r\nIgnoreCase=0\r\n"
                                         "IgnoreWidth=1\r\nKanaAsOne=1\r\nOptionalParts=0\r\nAlternatives=1\r\n"
                                         "[M1]\r\nMR=1\r\n"));
}
