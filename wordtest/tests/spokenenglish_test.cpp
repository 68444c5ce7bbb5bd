/*
 * Checks what spokenEnglish returns for a cue, given the question's direction and how far the test
 * has come, and how a listening question is asked and judged. testIn walks a WordTest through
 * starting, asking, judging and finishing, in that order, and stops at the state wanted. The table
 * test builds one such WordTest per row and asks it twice, with automatic speech off and on.
 */
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/spokenenglish.h"
#include "wordtest/wordtest.h"

#include <gtest/gtest.h>

namespace {

// Listed in the order testIn passes through them. A failure message prints the number, so state 2
// there is Judged.
enum class State { Ready, Asking, Judged, Result };

// A test of one pair brought to state in direction; the pair's English half has
// spaces around it, which are not spoken.
WordTest testIn(Direction direction, State state)
{
    WordTest test;
    makePairTable(test, QStringList{QStringLiteral(" apple _りんご"), QStringLiteral("dog_犬")});
    // A fixed random source makes runs repeatable. Only pair 0 is then started, so the question is
    // about apple and the dog pair stays out of it.
    test.setRandomSource([](int) { return 0; });
    test.startWithPairs({test.pairs().pair(0)});
    // The direction has not been used yet, so a single Ready row in the table is enough for the
    // three directions.
    if (state == State::Ready)
        return test;
    nextQuestion(test, direction);
    if (state == State::Asking)
        return test;
    // Neither half of the pair reads "wrong", so the Judged rows cover a wrong answer only.
    test.judgeAnswer(QStringLiteral("wrong"));
    if (state == State::Judged)
        return test;
    test.finish();
    return test;
}

TEST(SpokenEnglish, WhichTextEachCueSpeaksInEachStateAndDirection)
{
    constexpr auto EJ = Direction::EnglishToJapanese;
    constexpr auto JE = Direction::JapaneseToEnglish;
    constexpr auto LE = Direction::Listening;
    const char* apple = "apple";
    const char* none = "";
    const struct
    {
        Direction direction;
        State state;
        SpeechCue cue;
        const char* plain;      // [Speech] Auto=0
        const char* automatic;  // [Speech] Auto=1
    } cases[] = {
        // F5
        {EJ, State::Ready, SpeechCue::Key, none, none},
        {EJ, State::Asking, SpeechCue::Key, apple, apple},
        {EJ, State::Judged, SpeechCue::Key, apple, apple},
        {EJ, State::Result, SpeechCue::Key, none, none},
        {JE, State::Asking, SpeechCue::Key, none, none},  // the English is the answer
        {JE, State::Judged, SpeechCue::Key, apple, apple},
        {JE, State::Result, SpeechCue::Key, none, none},
        {LE, State::Asking, SpeechCue::Key, apple, apple},
        {LE, State::Judged, SpeechCue::Key, apple, apple},
        {LE, State::Result, SpeechCue::Key, none, none},
        // a question asked
        {EJ, State::Asking, SpeechCue::Asked, none, apple},
        {JE, State::Asking, SpeechCue::Asked, none, none},
        {LE, State::Asking, SpeechCue::Asked, apple, apple},
        // a verdict shown
        {EJ, State::Judged, SpeechCue::Judged, none, none},
        {JE, State::Judged, SpeechCue::Judged, none, apple},
        {LE, State::Judged, SpeechCue::Judged, none, none},
    };
    for (const auto& c : cases) {
        // A fresh test per row keeps one row's question and verdict from reaching the next.
        const WordTest test = testIn(c.direction, c.state);
        const std::string where = "direction " + std::to_string(int(c.direction)) + ", state "
                                + std::to_string(int(c.state)) + ", cue " + std::to_string(int(c.cue));
        EXPECT_EQ(spokenEnglish(test, c.cue, false), QString::fromLatin1(c.plain)) << where;
        EXPECT_EQ(spokenEnglish(test, c.cue, true), QString::fromLatin1(c.automatic)) << where;
    }
}

TEST(SpokenEnglish, ListeningQuestionShowsNothingOfTheWordAndJudgesTheEnglishHalf)
{
    WordTest test;
    makePairTable(test, QStringList{QStringLiteral("Apple_りんご")});
    test.setJudgingRules({});
    test.startWithPairs({test.pairs().pair(0)});
    const QuestionView view = nextQuestion(test, Direction::Listening);
    // Ignoring case makes "apple" in the question fail as well as "Apple".
    EXPECT_FALSE(view.question.contains(QStringLiteral("Apple"), Qt::CaseInsensitive));
    EXPECT_FALSE(view.question.contains(QStringLiteral("りんご")));
    EXPECT_EQ(view.answerInput, AnswerInput::Direct);
    EXPECT_EQ(test.expectedAnswer(), QStringLiteral("Apple"));
    JudgedAnswer recorded;
    // Set before judgeAnswer, because the observer fills recorded while the answer is judged.
    test.setAnswerObserver([&](const JudgedAnswer& answer) { recorded = answer; });
    // The spaces around the typed answer do not count against it under default rules.
    ASSERT_TRUE(test.judgeAnswer(QStringLiteral(" Apple ")).value().correct);
    EXPECT_EQ(recorded.direction, Direction::Listening);
    EXPECT_EQ(recorded.pair, (WordPair{QStringLiteral("Apple"), QStringLiteral("りんご")}));
}

}
