/*
 * Exercises the test engine without any window: building the pair table, drawing, presenting,
 * judging, scoring and practising missed pairs. Most cases follow one path: makePairTable() fills
 * a WordTest, start() resets it, drawQuestion() or nextQuestion() picks a pair, judgeAnswer()
 * gives the verdict and finish() the result line. Where a case depends on which pair is asked, it
 * replaces the random source with a queue or a fixed rule. The sample entries carry their own
 * index in both halves, so a pair found in a result tells which line it came from.
 */
#include "formats/cp932.h"
#include "wordtest/judge.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/wordtest.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace {
// A random source that gives the queued numbers, then always 0; counts its draws.
struct QueuedSource
{
    // Held by shared pointer so that each copy of the source takes from the same queue and adds to
    // the same count: a case can hand a copy to the test and still read the draws from its own.
    std::shared_ptr<std::deque<int>> queue;
    std::shared_ptr<int> draws = std::make_shared<int>(0);

    explicit QueuedSource(std::initializer_list<int> values) : queue(std::make_shared<std::deque<int>>(values)) {}
    // The bound is ignored on purpose of the queue: numbers outside the range, such as -1 or 12
    // for twelve pairs, reach the test as they are.
    int operator()(int)
    {
        ++*draws;
        if (queue->empty())
            return 0;
        const int value = queue->front();
        queue->pop_front();
        return value;
    }
};

// Entry i is "word<i>_ことば<i>", as arg() replaces both places of %1; the entries are therefore
// distinct and each has exactly one "_".
QStringList entryLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("word%1_ことば%1").arg(i);
    return lines;
}
}

// The lines given to makePairTable and the halves expected from them in order; name is printed
// when a case fails.
struct TableCase
{
    const char* name;
    QStringList lines;
    std::vector<std::pair<QString, QString>> pairs;
};

TEST(makePairTable, TakesEveryLineWithAnUnderscoreSplitAtTheFirst)
{
    const TableCase cases[] = {
        {"no underscore", {"apple", "りんご", ""}, {}},
        {"underscore alone", {"_"}, {{"", ""}}},
        {"trailing underscore", {"apple_"}, {{"apple", ""}}},
        {"several underscores", {"a_b_c_"}, {{"a", "b_c_"}}},
        {"nothing trimmed", {" apple _ りんご "}, {{" apple ", " りんご "}}},
        {"duplicates and other lines",
         {"dog_犬", "note", "dog_犬", "", "cat_猫"},
         {{"dog", "犬"}, {"dog", "犬"}, {"cat", "猫"}}},
    };
    for (const TableCase& c : cases) {
        WordTest test;
        // A table of 99 pairs is made first, so each case also shows that a rebuild leaves nothing
        // of the earlier one, even when the new lines give no pair at all.
        makePairTable(test, entryLines(99));
        makePairTable(test, c.lines);
        // Must be an ASSERT: the loop below indexes c.pairs by the table's size and would run past
        // its end if the table were longer.
        ASSERT_EQ(test.pairs().size(), int(c.pairs.size())) << c.name;
        for (int i = 0; i < test.pairs().size(); ++i) {
            EXPECT_EQ(test.pairs().pair(i).english, c.pairs[i].first) << c.name;
            EXPECT_EQ(test.pairs().pair(i).japanese, c.pairs[i].second) << c.name;
        }
    }
}

TEST(makePairTable, NineEntriesAmongOtherLinesGiveNine)
{
    QStringList lines = entryLines(9);
    // With this line, the empty one and "another" there are twelve lines but nine pairs. Counting
    // lines instead of pairs would let this word book pass the minimum of ten that starting a test
    // asks for.
    lines.insert(3, QStringLiteral("no separator here"));
    lines << QString() << QStringLiteral("another");
    WordTest test;
    makePairTable(test, lines);
    EXPECT_EQ(test.pairs().size(), 9);
}

TEST(makePairTable, ReadsTheLinesOfTheEditorDocumentAsTheyAre)
{
    struct DocumentCase
    {
        QString text;
        QStringList lines;
    };
    const DocumentCase cases[] = {
        {QStringLiteral("one_一\nplain\ntwo_二\n"), {"one_一", "plain", "two_二"}},
        {QStringLiteral("one_一\n\ntwo_二"), {"one_一", "", "two_二"}},
        // No-break spaces stay as they are, unlike in the document's plain text.
        {QStringLiteral("nbsp\u00a0_\u00a0間"), {QStringLiteral("nbsp\u00a0_\u00a0間")}},
        {QString(), {}},
    };
    for (const DocumentCase& c : cases) {
        QTextDocument document(c.text);
        WordTest fromDocument;
        WordTest fromLines;
        // The same content goes in by two routes, as a document and as plain lines, and both
        // tables must agree pair by pair.
        makePairTable(fromDocument, &document);
        makePairTable(fromLines, c.lines);
        EXPECT_EQ(fromDocument.pairs().size(), fromLines.pairs().size()) << c.text.toStdString();
        // Bounded by both sizes, because the size check above is an EXPECT and lets the loop run
        // even when the tables differ in length.
        for (int i = 0; i < fromLines.pairs().size() && i < fromDocument.pairs().size(); ++i)
            EXPECT_EQ(fromDocument.pairs().pair(i), fromLines.pairs().pair(i)) << c.text.toStdString();
    }

    // Lines added by editing take part in the next build.
    QTextDocument document(QStringLiteral("one_一"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The "\n" starts a new block in the document, so the inserted text must count as a line of
    // its own and give a second pair.
    cursor.insertText(QStringLiteral("\nthree_三"));
    WordTest test;
    makePairTable(test, &document);
    ASSERT_EQ(test.pairs().size(), 2);
    EXPECT_EQ(test.pairs().pair(1).english, QStringLiteral("three"));
    EXPECT_EQ(test.pairs().pair(1).japanese, QStringLiteral("三"));

    // The table keeps the text it was made from: later edits change it only at the
    // next build.
    cursor.setPosition(0);
    // These two edits would show in a table that read the document live: the first puts a new pair
    // at index 0, the second lengthens the last entry to "three_三_x". That entry still splits at
    // its first "_", so after the rebuild its Japanese half is "三_x".
    cursor.insertText(QStringLiteral("zero_零\n"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("_x"));
    EXPECT_EQ(test.pairs().pair(0), (WordPair{QStringLiteral("one"), QStringLiteral("一")}));
    EXPECT_EQ(test.pairs().pair(1), (WordPair{QStringLiteral("three"), QStringLiteral("三")}));
    makePairTable(test, &document);
    ASSERT_EQ(test.pairs().size(), 3);
    EXPECT_EQ(test.pairs().pair(2), (WordPair{QStringLiteral("three"), QStringLiteral("三_x")}));
}

TEST(makePairTable, RebuildingForgetsTheEarlierTable)
{
    WordTest test;
    makePairTable(test, entryLines(20));
    makePairTable(test, {QStringLiteral("x_y")});
    EXPECT_EQ(test.pairs().size(), 1);
}

TEST(makePairTable, EveryEntryTakesPartBeyond256)
{
    WordTest test;
    makePairTable(test, entryLines(1000));
    ASSERT_EQ(test.pairs().size(), 1000);
    EXPECT_EQ(test.pairs().pair(999).english, QStringLiteral("word999"));
    EXPECT_EQ(test.pairs().pair(999).japanese, QStringLiteral("ことば999"));

    // The last pair can be drawn.
    test.setRandomSource([](int count) { return count - 1; });
    test.start();
    EXPECT_EQ(test.drawQuestion(), 999);
}

TEST(makePairTable, CutsTheJapaneseHalfAt255Cp932BytesBetweenCharacters)
{
    const QString a = QStringLiteral("あ");            // two bytes
    const QString kana = QStringLiteral("ｱ");          // one byte
    struct CutCase
    {
        const char* name;
        QString japanese;
        QString stored;
    };
    // The cases sit around the limit. One ASCII byte and 127 two-byte characters make 1 + 254 =
    // 255 and stay whole. 128 two-byte characters make 256, and since byte 255 would be half a
    // character, 127 of them (254 bytes) are kept. Two ASCII bytes and 127 characters also make
    // 256 and end as 2 + 252 = 254. Half-width katakana count one byte each, so 255 of the 300
    // remain.
    const CutCase cases[] = {
        {"short", QStringLiteral("りんご"), QStringLiteral("りんご")},
        {"255 ASCII bytes", QString(255, 'x'), QString(255, 'x')},
        {"256 ASCII bytes", QString(256, 'x'), QString(255, 'x')},
        {"two-byte characters ending on 255", QStringLiteral("x") + a.repeated(127),
         QStringLiteral("x") + a.repeated(127)},
        {"cut would split a two-byte character", a.repeated(128), a.repeated(127)},
        {"cut inside after ASCII", QStringLiteral("xx") + a.repeated(127), QStringLiteral("xx") + a.repeated(126)},
        {"half-width katakana are one byte", kana.repeated(300), kana.repeated(255)},
    };
    for (const CutCase& c : cases) {
        WordTest test;
        makePairTable(test, {QStringLiteral("word_") + c.japanese});
        ASSERT_EQ(test.pairs().size(), 1) << c.name;
        EXPECT_EQ(test.pairs().pair(0).japanese, c.stored) << c.name;
        // A bound, not an equality: a cut that falls between two-byte characters may leave 254
        // bytes.
        EXPECT_LE(Cp932::byteLength(test.pairs().pair(0).japanese), 255) << c.name;
    }

    // The English half is never cut.
    WordTest test;
    // 400 bytes is well past the limit, so a cut applied to the whole line or to the wrong half
    // would show here.
    makePairTable(test, {QString(400, 'e') + QStringLiteral("_") + a});
    EXPECT_EQ(test.pairs().pair(0).english.size(), 400);
}

TEST(Draw, TenPairsAreEachAskedOnce)
{
    WordTest test;
    makePairTable(test, entryLines(10));
    test.start();
    for (int i = 0; i < 10; ++i)
        test.drawQuestion();
    EXPECT_EQ(test.questionCount(), 10);
    std::vector<int> asked;
    for (int k = 0; k < test.questionCount(); ++k)
        asked.push_back(test.askedIndex(k));
    // Ten questions from ten pairs leave no room for a repeat: sorted, the indices must be exactly
    // 0 to 9, whatever order the default source drew them in.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Draw, RetriesARepeatedOrOutOfRangeIndex)
{
    WordTest test;
    makePairTable(test, entryLines(12));
    // Traced by question: the first takes 3 in one draw. The second passes over 3 and 3 (already
    // asked), -1 and 12 (outside 0 to 11) and takes 5, five draws more, six in all. The third
    // passes over 5 and takes 7, which makes eight.
    QueuedSource source{3, 3, 3, -1, 12, 5, 5, 7};
    test.setRandomSource(source);
    test.start();
    EXPECT_EQ(test.drawQuestion(), 3);
    EXPECT_EQ(*source.draws, 1);
    EXPECT_EQ(test.drawQuestion(), 5);
    EXPECT_EQ(*source.draws, 6);
    EXPECT_EQ(test.drawQuestion(), 7);
    EXPECT_EQ(*source.draws, 8);
    EXPECT_EQ(test.questionCount(), 3);
    EXPECT_EQ(test.askedIndex(0), 3);
    EXPECT_EQ(test.askedIndex(1), 5);
    EXPECT_EQ(test.askedIndex(2), 7);
}

TEST(Draw, ASourceThatAlwaysRepeatsStillEndsWithDistinctQuestions)
{
    WordTest test;
    makePairTable(test, entryLines(10));
    // After the first question each number from this source is a repeat, so a draw that only
    // retried would never return. The test has to find an unasked pair in some other way.
    test.setRandomSource([](int) { return 0; });
    test.start();
    for (int i = 0; i < 10; ++i)
        test.drawQuestion();
    std::set<int> asked;
    for (int k = 0; k < test.questionCount(); ++k)
        asked.insert(test.askedIndex(k));
    EXPECT_EQ(asked.size(), 10u);
}

TEST(Draw, ClockSeededDrawStaysInRange)
{
    std::set<int> seen;
    // If the ten values are about equally likely, the chance that a given one is missing after
    // 2000 draws is 0.9 to the power 2000, practically nothing. A missing value therefore points
    // to a range that is too narrow.
    for (int i = 0; i < 2000; ++i) {
        const int value = clockSeededDraw(10);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Draw, StartingATestClearsTheCounters)
{
    // A finished test with seven right answers.
    WordTest test;
    makePairTable(test, entryLines(10));
    test.start();
    for (int i = 0; i < 10; ++i) {
        test.drawQuestion();
        // Questions 0 to 6 are answered right and 7 to 9 with "x", which is no half of any sample
        // entry.
        test.judgeAnswer(i < 7 ? test.expectedAnswer() : QStringLiteral("x"));
    }
    test.finish();
    // Makes sure there is something to clear: without a count and a finished phase, the checks
    // after the second start() would prove nothing.
    ASSERT_EQ(test.correctCount(), 7);
    ASSERT_TRUE(test.isFinished());

    test.start();
    EXPECT_EQ(test.questionCount(), 0);
    EXPECT_EQ(test.correctCount(), 0);
    EXPECT_EQ(test.phase(), WordTest::Phase::Ready);
}

TEST(nextQuestion, PresentsThePairByDirection)
{
    struct DirectionCase
    {
        int itemIndex;
        QString question;
        int questionPoints;
        int answerPoints;
        QString instruction;
        AnswerInput input;
        QString answer;
    };
    // The question is one half and the answer the other, and the font sizes change places with
    // them. Index 2 expects the same as index 1, since directionOf() treats whatever is not 0 as
    // Japanese to English.
    const DirectionCase cases[] = {
        {0, "apple", 16, 12, QStringLiteral("次の英語に対応する日本語を答えなさい。"), AnswerInput::Hiragana,
         QStringLiteral("りんご")},
        {1, QStringLiteral("りんご"), 12, 16, QStringLiteral("次の日本語に対応する英語を答えなさい。"),
         AnswerInput::Direct, "apple"},
        {2, QStringLiteral("りんご"), 12, 16, QStringLiteral("次の日本語に対応する英語を答えなさい。"),
         AnswerInput::Direct, "apple"},
    };
    for (const DirectionCase& c : cases) {
        WordTest test;
        QStringList lines = entryLines(10);
        lines[4] = QStringLiteral("apple_りんご");
        makePairTable(test, lines);
        // Always picks the line replaced above, so the view must be made from "apple_りんご".
        test.setRandomSource([](int) { return 4; });
        test.start();
        const QuestionView view = nextQuestion(test, directionOf(c.itemIndex));
        EXPECT_EQ(view.caption, QStringLiteral(" 問題 1 ")) << c.itemIndex;
        EXPECT_EQ(view.question, c.question) << c.itemIndex;
        EXPECT_EQ(view.questionPoints, c.questionPoints) << c.itemIndex;
        EXPECT_EQ(view.answerPoints, c.answerPoints) << c.itemIndex;
        EXPECT_EQ(view.instruction, c.instruction) << c.itemIndex;
        EXPECT_EQ(view.answerInput, c.input) << c.itemIndex;
        // Shows that the test took over the direction given to nextQuestion(): the expected answer
        // is the half that was not shown.
        EXPECT_EQ(test.expectedAnswer(), c.answer) << c.itemIndex;
    }
}

TEST(nextQuestion, CaptionCountsTheQuestions)
{
    WordTest test;
    makePairTable(test, entryLines(10));
    test.start();
    QuestionView view;
    for (int i = 0; i < 10; ++i)
        view = nextQuestion(test, Direction::EnglishToJapanese);
    // Only the last view is kept. Unlike testCaption(), this caption writes its number in
    // half-width digits.
    EXPECT_EQ(view.caption, QStringLiteral(" 問題 10 "));
}

TEST(Judge, TrimsOnlyControlsAndSpacesAndComparesExactly)
{
    struct JudgeCase
    {
        QString typed;
        QString expected;
        QString verdict;
    };
    const QString right = QStringLiteral(" 正解です！");
    // Trimming stops at U+0020, so an ideographic or no-break space stays part of the answer and
    // makes it wrong. An answer of spaces gets the "残念" wording, but one with nothing typed gets
    // the shorter one. The verdict quotes the expected answer untrimmed: " x " gives two spaces on
    // each side inside the brackets. The literal "\x01" is split from "apple" because a hex escape
    // would take the "a" as another digit.
    const JudgeCase cases[] = {
        {"apple", "apple", right},
        {" \tapple \r\n", "apple", right},
        {QStringLiteral("\x01" "apple\x1f"), "apple", right},
        {"apple", "  apple\t", right},
        {"Apple", "apple", QStringLiteral(" 残念！ 正解は [ apple ]")},
        {QStringLiteral("ａｐｐｌｅ"), "apple", QStringLiteral(" 残念！ 正解は [ apple ]")},
        {QStringLiteral("りんご　"), QStringLiteral("りんご"), QStringLiteral(" 残念！ 正解は [ りんご ]")},
        {QStringLiteral("　りんご"), QStringLiteral("りんご"), QStringLiteral(" 残念！ 正解は [ りんご ]")},
        {QStringLiteral("apple\u00a0"), "apple", QStringLiteral(" 残念！ 正解は [ apple ]")},
        {"   ", "apple", QStringLiteral(" 残念！ 正解は [ apple ]")},
        {"", "apple", QStringLiteral(" 正解は [ apple ]")},
        {"", " x ", QStringLiteral(" 正解は [  x  ]")},
        {"x", " x ", right},
        {"", "", right},
        {"   ", "", right},
        {" ", " \t", right},
    };
    for (const JudgeCase& c : cases) {
        const Verdict verdict = judge(c.typed, c.expected);
        EXPECT_EQ(verdict.text, c.verdict) << c.typed.toStdString() << " / " << c.expected.toStdString();
        // The flag and the sentence must agree, since the flag feeds the score while the learner
        // reads the sentence.
        EXPECT_EQ(verdict.correct, c.verdict == right) << c.typed.toStdString();
    }
}

TEST(Judge, CharactersSharingTheirCp932BytesAreTheSameAnswer)
{
    const QString right = QStringLiteral(" 正解です！");
    struct VariantCase
    {
        QString typed;
        QString expected;
        bool correct;
    };
    // The first group pairs characters that encode to the same CP932 bytes, with the wave dash
    // tried both ways round. The last cases guard against comparing encoded text carelessly: if
    // each character CP932 cannot hold were turned into "?", then é, è and a typed "?" would all
    // count as equal.
    const VariantCase cases[] = {
        // The input method's wave dash against a word book from a CP932 file.
        {QStringLiteral("\u301cについて"), QStringLiteral("\uff5eについて"), true},
        {QStringLiteral("\uff5eについて "), QStringLiteral("\u301cについて"), true},
        {QStringLiteral("\u2212" "5"), QStringLiteral("\uff0d" "5"), true},
        {QStringLiteral("a\u2014b"), QStringLiteral("a\u2015b"), true},
        {QStringLiteral("\u2016"), QStringLiteral("\u2225"), true},
        {QStringLiteral("\u00a2\u00a3\u00ac"), QStringLiteral("\uffe0\uffe1\uffe2"), true},
        {QStringLiteral("\u00a5" "100"), QStringLiteral("\\100"), true},
        {QStringLiteral("\u203e"), QStringLiteral("~"), true},
        // Characters with bytes of their own stay different.
        {QStringLiteral("\u301c"), QStringLiteral("~"), false},
        {QStringLiteral("\uff5e"), QStringLiteral("\uff0d"), false},
        {QStringLiteral("\u2014"), QStringLiteral("-"), false},
        // Characters CP932 cannot hold are never the same as each other.
        {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F63A"), false},
        {QStringLiteral("\u00e9"), QStringLiteral("\u00e8"), false},
        {QStringLiteral("\u00e9"), QStringLiteral("?"), false},
    };
    for (const VariantCase& c : cases) {
        const Verdict verdict = judge(c.typed, c.expected);
        EXPECT_EQ(verdict.correct, c.correct) << c.typed.toStdString() << " / " << c.expected.toStdString();
        EXPECT_EQ(verdict.text, c.correct ? right : QStringLiteral(" 残念！ 正解は [ ") + c.expected + QStringLiteral(" ]"))
            << c.typed.toStdString();
    }
}

TEST(Judge, OneJudgementPerQuestion)
{
    WordTest test;
    makePairTable(test, entryLines(10));
    // Fixes the first question on pair 2, whose English half is "word2". The second question
    // cannot be pair 2 again, but its answer "wrong" matches no sample entry, so it does not
    // matter which pair comes.
    test.setRandomSource([](int) { return 2; });
    test.start();
    nextQuestion(test, Direction::JapaneseToEnglish);

    const std::optional<Verdict> first = test.judgeAnswer("word2");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->correct);
    // A repeated judgement returns nothing, not a second verdict, and the count checked next stays
    // at 1, so pressing Enter twice cannot score twice.
    EXPECT_FALSE(test.judgeAnswer("word2").has_value());
    EXPECT_EQ(test.correctCount(), 1);

    nextQuestion(test, Direction::JapaneseToEnglish);
    const std::optional<Verdict> second = test.judgeAnswer("wrong");
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->correct);
    EXPECT_EQ(test.correctCount(), 1);
}

TEST(Score, GivesTheScoreAndTheResultLine)
{
    struct ScoreCase
    {
        int correct;
        int score;
        QString line;
    };
    const ScoreCase cases[] = {
        {10, 100, QStringLiteral("10 問正解  100 点です。")},
        {0, 0, QStringLiteral("0 問正解  0 点です。")},
        {7, 70, QStringLiteral("7 問正解  70 点です。")},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(score(c.correct, 10), c.score);
        EXPECT_EQ(resultLine(c.correct, 10), c.line);

        // The same numbers are then run through a whole test, so that finish() is shown to count
        // the right answers and give the same line as resultLine().
        WordTest test;
        makePairTable(test, entryLines(10));
        test.start();
        for (int i = 0; i < 10; ++i) {
            test.drawQuestion();
            test.judgeAnswer(i < c.correct ? test.expectedAnswer() : QStringLiteral("x"));
        }
        EXPECT_EQ(test.finish(), c.line);
        EXPECT_TRUE(test.isFinished());
    }
    // 100 / 3 is 33.3, given as 33. The practices below show that the fraction is dropped, not
    // rounded: 2 of 3 gives 66, not 67.
    EXPECT_EQ(score(1, 3), 33);
}

namespace {
// Runs the test to its result, answering wrong (with "x", or with nothing when
// empty is set) each question whose pair has its English half in wrong; returns
// the result line.
QString runTest(WordTest& test, Direction direction, const std::set<QString>& wrong, bool empty = false)
{
    // start() or startPractice() must have been called before. The check stands before the draw,
    // so with no question asked yet it must be false even for a practice of a single pair, which
    // then goes round once.
    while (!test.isLastQuestion()) {
        nextQuestion(test, direction);
        // askedIndex() counts from 0, so the question just drawn is at questionCount() - 1. What
        // it returns is an index into the pair table, not a question number.
        const int index = test.askedIndex(test.questionCount() - 1);
        // Looked up by the English half in both directions, whether that half is the question or
        // the answer.
        const bool miss = wrong.count(test.pairs().pair(index).english) > 0;
        test.judgeAnswer(miss ? QString(empty ? "" : "x") : test.expectedAnswer());
    }
    return test.finish();
}

// Builds the same halves as entryLines() gives for these numbers and keeps their order, because
// the cases compare whole vectors.
std::vector<WordPair> pairsOf(std::initializer_list<int> numbers)
{
    std::vector<WordPair> pairs;
    for (const int k : numbers)
        pairs.push_back({QStringLiteral("word%1").arg(k), QStringLiteral("ことば%1").arg(k)});
    return pairs;
}
}

TEST(MissedPairs, AreTheWronglyAnsweredPairsInTheOrderAsked)
{
    WordTest test;
    makePairTable(test, entryLines(12));
    // Ten distinct numbers below 12, so each is accepted at once and the questions come in this
    // order. The set of wrong words is sorted and would give 5, 7, 9; the expected 7, 9, 5 can
    // come only from the order of asking. Three misses leave 7 right, or 70 points.
    test.setRandomSource(QueuedSource({11, 4, 7, 0, 9, 1, 2, 3, 5, 6}));
    test.start();
    const QString line = runTest(test, Direction::EnglishToJapanese, {"word7", "word9", "word5"});
    EXPECT_EQ(line, QStringLiteral("7 問正解  70 点です。"));
    EXPECT_EQ(test.missedPairs(), pairsOf({7, 9, 5}));

    // An empty answer is a miss too; a second Enter on a judged question adds nothing.
    test.start();
    EXPECT_TRUE(test.missedPairs().empty());
    test.setRandomSource(QueuedSource({3}));
    nextQuestion(test, Direction::JapaneseToEnglish);
    test.judgeAnswer(QString());
    // The question is already judged, so this call must not record the pair a second time.
    test.judgeAnswer(QString());
    EXPECT_EQ(test.missedPairs(), pairsOf({3}));
}

TEST(MissedPairs, APracticeAsksEachMissedPairOnceInTheDrawnOrderAndScoresOnItsCount)
{
    struct PracticeCase
    {
        std::set<QString> missedInTest;
        std::set<QString> missedInPractice;
        QString practiceLine;
    };
    // The score is taken from the practice's own count of questions, not from ten: 2 right of 3
    // gives 66, and 9 of 9 gives 100.
    const PracticeCase cases[] = {
        {{"word4"}, {"word4"}, QStringLiteral("0 問正解  0 点です。")},
        {{"word1", "word2", "word3"}, {"word2"}, QStringLiteral("2 問正解  66 点です。")},
        {{"word0", "word1", "word2", "word3", "word4", "word5", "word6", "word7", "word8"}, {},
         QStringLiteral("9 問正解  100 点です。")},
    };
    for (const Direction direction : {Direction::EnglishToJapanese, Direction::JapaneseToEnglish}) {
        for (const PracticeCase& c : cases) {
            SCOPED_TRACE(c.practiceLine.toStdString());
            WordTest test;
            makePairTable(test, entryLines(10));
            test.start();
            // Misses are made with empty answers here, while the practice below uses "x", so both
            // kinds are covered.
            runTest(test, direction, c.missedInTest, true);
            const int missed = int(c.missedInTest.size());
            ASSERT_EQ(int(test.missedPairs().size()), missed);
            // Copied before the practice starts, because startPractice() empties the list of
            // misses to collect new ones.
            const std::vector<WordPair> missedPairs = test.missedPairs();

            test.setRandomSource([](int count) { return count - 1; });  // the last pair left each time
            ASSERT_TRUE(test.startPractice());
            // The missed pairs become the whole pair table, so from here on the indices count
            // within them and no longer within the ten entries.
            EXPECT_EQ(test.pairs().size(), missed);
            EXPECT_EQ(test.questionsInTest(), missed);
            EXPECT_EQ(test.questionCount(), 0);
            EXPECT_EQ(test.correctCount(), 0);
            EXPECT_TRUE(test.missedPairs().empty());

            std::vector<WordPair> asked;
            while (!test.isLastQuestion()) {
                const QuestionView view = nextQuestion(test, direction);
                // emplace_back() returns a reference into asked, which the next round's growth may
                // invalidate; pair is used only within this round.
                const WordPair& pair = asked.emplace_back(test.pairs().pair(test.askedIndex(test.questionCount() - 1)));
                EXPECT_EQ(view.question, direction == Direction::EnglishToJapanese ? pair.english : pair.japanese);
                test.judgeAnswer(c.missedInPractice.count(pair.english) ? QStringLiteral("x") : test.expectedAnswer());
            }
            // Each missed pair once, the last one left drawn first.
            EXPECT_EQ(std::vector<WordPair>(missedPairs.rbegin(), missedPairs.rend()), asked);
            EXPECT_EQ(test.finish(), c.practiceLine);
            EXPECT_TRUE(test.isFinished());
            // Misses made during the practice are collected afresh, which is what lets another
            // practice follow.
            EXPECT_EQ(int(test.missedPairs().size()), int(c.missedInPractice.size()));
        }
    }
}

TEST(MissedPairs, APracticeAfterAPracticeAsksWhatIsStillMissedUntilNothingIs)
{
    WordTest test;
    makePairTable(test, entryLines(15));
    test.setRandomSource(QueuedSource({}));  // always pair 0, else the first pair left: pairs 0 to 9
    test.start();
    // Pairs 0 to 9 of the fifteen are asked, so the three words named here are sure to come up and
    // be missed.
    runTest(test, Direction::JapaneseToEnglish, {"word0", "word5", "word9"});
    EXPECT_EQ(test.missedPairs(), pairsOf({0, 5, 9}));

    ASSERT_TRUE(test.startPractice());
    // Three questions with "word9" missed again: 2 of 3 right, 66 points, and only pair 9 is left
    // for the next practice.
    EXPECT_EQ(runTest(test, Direction::JapaneseToEnglish, {"word9"}), QStringLiteral("2 問正解  66 点です。"));
    EXPECT_EQ(test.missedPairs(), pairsOf({9}));

    ASSERT_TRUE(test.startPractice());
    EXPECT_EQ(test.pairs().size(), 1);
    EXPECT_EQ(runTest(test, Direction::JapaneseToEnglish, {}), QStringLiteral("1 問正解  100 点です。"));
    EXPECT_TRUE(test.missedPairs().empty());
    // The last practice had no miss, so there is nothing to ask and no further practice starts.
    EXPECT_FALSE(test.startPractice());

    // A new test asks ten again and forgets the practice.
    makePairTable(test, entryLines(15));
    // The practice had left a single pair in the table, which is why the table is made again
    // before this start().
    test.start();
    EXPECT_EQ(test.questionsInTest(), 10);
    EXPECT_EQ(test.pairs().size(), 15);
}

TEST(MissedPairs, ATestWithNoMissOffersNoPracticeAndChangesNothing)
{
    WordTest test;
    makePairTable(test, entryLines(12));
    test.start();
    EXPECT_EQ(runTest(test, Direction::EnglishToJapanese, {}), QStringLiteral("10 問正解  100 点です。"));
    EXPECT_TRUE(test.missedPairs().empty());
    // A refused practice must leave the finished test untouched: the checks below expect all 12
    // pairs, the finished state and the count of ten questions to remain.
    EXPECT_FALSE(test.startPractice());
    EXPECT_EQ(test.pairs().size(), 12);
    EXPECT_TRUE(test.isFinished());
    EXPECT_EQ(test.questionsInTest(), 10);
}

TEST(MissedPairs, TheCaptionCountsTheQuestionsInFullWidthDigits)
{
    // A two-digit number shows that every digit is converted, not just the first.
    EXPECT_EQ(testCaption(10), QStringLiteral("単語のテスト　・・・出題１０問 "));
    EXPECT_EQ(testCaption(3), QStringLiteral("単語のテスト　・・・出題３問 "));
    EXPECT_EQ(testCaption(1), QStringLiteral("単語のテスト　・・・出題１問 "));
}
