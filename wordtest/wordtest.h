#pragma once

#include "wordtest/answerdiff.h"
#include "wordtest/leniency.h"
#include "wordtest/pairtable.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Returns an integer from 0 to count - 1, every value equally likely.
using RandomSource = std::function<int(int count)>;

// Seeds a generator from the high-resolution clock, then draws from 0 to count - 1.
int clockSeededDraw(int count);

// The direction of a test, from the direction dialog's item index: 0 asks the
// English half, any other index the Japanese half. A listening test (聞き取りテスト)
// speaks the English half, shows nothing of it, and takes the English half typed.
enum class Direction { EnglishToJapanese, JapaneseToEnglish, Listening };

struct Verdict
{
    QString text;
    bool correct = false;
    // The lenient rules without which a right answer would be wrong; none when it is
    // right as typed.
    JudgingRules madeRightBy;
    // A wrong answer with something typed, set against the expected one; empty otherwise.
    std::vector<DiffRun> difference;
};

// One judged answer: the pair asked, in which direction, what was typed and whether
// it was right.
struct JudgedAnswer
{
    WordPair pair;
    Direction direction = Direction::EnglishToJapanese;
    QString typed;
    bool correct = false;
    // The learner counted as right the answer judged wrong just before (correct is
    // then true as well).
    bool overruled = false;
};

// The state of the vocabulary test: the pair table and the running test.
//
// A test goes Ready (started, nothing drawn) -> Asking (a question waits for its
// answer) -> Judged (its one verdict given) -> Asking ... -> Finished (the result
// shown). Its questions are distinct pairs of the table, at most questionsInTest() of
// them, and never more than the table holds.
class WordTest
{
public:
    enum class Phase { Ready, Asking, Judged, Finished };
    static constexpr int questionsPerTest = 10;

    // The pair table; a new table ends the running test (its questions were of the
    // old one): the test is Ready again.
    const PairTable& pairs() const { return m_pairs; }
    void setPairs(PairTable pairs);

    Phase phase() const { return m_phase; }
    // Questions drawn so far in the running test.
    int questionCount() const { return int(m_asked.size()); }
    // Answers judged right in the running test.
    int correctCount() const { return m_correctCount; }
    // How many questions the running test asks: ten, or the number of pairs a
    // practice of missed pairs asks.
    int questionsInTest() const { return m_questionsInTest; }
    // The pair index of question number (from 0) of the running test.
    int askedIndex(int question) const { return m_asked.at(std::size_t(question)); }
    // The expected answer of the current question, as stored in the pair table.
    const QString& expectedAnswer() const { return m_expectedAnswer; }
    // The direction of the current question.
    Direction direction() const { return m_direction; }
    // The pair of the current question (the last drawn); none before the first.
    std::optional<WordPair> currentPair() const;
    // The pairs answered wrong in the running test (or the last one), in the order
    // they were asked.
    const std::vector<WordPair>& missedPairs() const { return m_missedPairs; }

    // Where the draw takes its numbers (clockSeededDraw unless set); tests put a
    // deterministic source here, a weighted draw its own.
    void setRandomSource(RandomSource source);
    // The lenient rules the learner turned on (none unless set); the next judgement
    // follows them.
    const JudgingRules& judgingRules() const { return m_judgingRules; }
    void setJudgingRules(const JudgingRules& rules) { m_judgingRules = rules; }
    // Told of every judged answer, as it is judged.
    void setAnswerObserver(std::function<void(const JudgedAnswer&)> observer);

    // Clears the counters and the missed pairs: the next question is question 1 of ten.
    void start();
    // Starts a practice of the pairs the last test missed: they become the pair table,
    // the test asks each of them once and the missed pairs are collected anew. Returns
    // false, changing nothing, when the last test missed none.
    bool startPractice();
    // Starts a test of exactly these pairs, each asked once (at most ten are kept);
    // returns false, changing nothing, when there are none.
    bool startWithPairs(const std::vector<WordPair>& pairs);

    // Whether the question on show is the last of the running test.
    bool isLastQuestion() const { return questionCount() >= m_questionsInTest; }
    bool isFinished() const { return m_phase == Phase::Finished; }
    // Whether a question waits for its answer: one is drawn, unjudged, before the result.
    bool isAwaitingAnswer() const { return m_phase == Phase::Asking; }

    // Draws a pair index that this test has not asked yet, records it as the next
    // question asked in direction and sets the expected answer. Throws
    // std::logic_error when the test has no question left to draw.
    int drawQuestion(Direction direction = Direction::EnglishToJapanese);
    // Judges the answer to the current question and counts it when right, or keeps its
    // pair among the missed pairs when wrong. A question is judged once: a second call,
    // or a call with no question waiting, gives no verdict and counts nothing.
    std::optional<Verdict> judgeAnswer(const QString& typed);
    // Whether the current question's wrong verdict, on something typed, is on show and
    // may still be counted as right.
    bool mayOverrule() const { return m_overrulable; }
    // Counts the current question, judged wrong, as right after all (the learner knows
    // better): the right count goes up by one and its pair leaves the missed pairs.
    // Gives the judgement box's new text, " 正解にしました". Once per question, only
    // while mayOverrule(); otherwise nothing changes and nothing is given.
    std::optional<QString> overrule();
    // Ends the test with its result line.
    QString finish();

private:
    void reset(int questionsInTest);
    bool alreadyAsked(int index) const;
    int drawFromRemaining() const;

    PairTable m_pairs;
    Phase m_phase = Phase::Ready;
    int m_questionsInTest = questionsPerTest;
    int m_correctCount = 0;
    std::vector<int> m_asked;
    Direction m_direction = Direction::EnglishToJapanese;
    QString m_expectedAnswer;
    std::vector<WordPair> m_missedPairs;
    RandomSource m_randomSource = clockSeededDraw;
    JudgingRules m_judgingRules;
    // The current question was judged wrong and not yet overruled; its pair is the
    // last of the missed pairs.
    bool m_overrulable = false;
    // What was typed for that verdict, for the record of its overrule.
    QString m_lastTyped;
    std::function<void(const JudgedAnswer&)> m_answerObserver;
};
