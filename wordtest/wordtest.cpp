/*
 * Runs a vocabulary test as a small state machine over a pair table. A start method resets the
 * state, then drawQuestion() and judgeAnswer() alternate until finish() produces the result line.
 * m_asked holds the drawn indices in order: its size is the question count and its last entry the
 * current question, which judging and currentPair() read. Wrong answers gather in m_missedPairs,
 * from which overrule() takes back the newest and startPractice() builds the next table.
 */
#include "wordtest/wordtest.h"

#include "wordtest/judge.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <utility>

namespace {
// Draws that hit an asked index are retried this many times; beyond that (a
// broken source) the remaining indices are drawn from directly, so a draw ends.
constexpr int maxRetries = 1000;
}

// count must be at least 1, since the distribution needs 0 <= count - 1.
int clockSeededDraw(int count)
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(ticks));
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

// Leaves m_missedPairs and m_questionsInTest as they are, so a practice of the earlier misses can
// still be started after the table changes.
void WordTest::setPairs(PairTable pairs)
{
    m_pairs = std::move(pairs);
    m_phase = Phase::Ready;
    m_asked.clear();
    m_correctCount = 0;
    m_overrulable = false;
}

void WordTest::setRandomSource(RandomSource source)
{
    m_randomSource = std::move(source);
}

void WordTest::setAnswerObserver(std::function<void(const JudgedAnswer&)> observer)
{
    m_answerObserver = std::move(observer);
}

void WordTest::reset(int questionsInTest)
{
    m_phase = Phase::Ready;
    m_asked.clear();
    m_correctCount = 0;
    m_questionsInTest = questionsInTest;
    m_missedPairs.clear();
    m_overrulable = false;
}

void WordTest::start()
{
    reset(questionsPerTest);
}

bool WordTest::startPractice()
{
    if (m_missedPairs.empty())
        return false;
    const std::vector<WordPair> pairs = std::move(m_missedPairs);
    PairTable table;
    for (const WordPair& pair : pairs)
        table.append(pair);
    m_pairs = std::move(table);
    // The limit is the new table's size, so the test ends once each of its pairs has been asked.
    reset(m_pairs.size());
    return true;
}

bool WordTest::startWithPairs(const std::vector<WordPair>& pairs)
{
    if (pairs.empty())
        return false;
    PairTable table;
    for (std::size_t i = 0; i < pairs.size() && i < std::size_t(questionsPerTest); ++i)
        table.append(pairs[i]);
    m_pairs = std::move(table);
    reset(m_pairs.size());
    return true;
}

bool WordTest::alreadyAsked(int index) const
{
    return std::find(m_asked.begin(), m_asked.end(), index) != m_asked.end();
}

// Needs at least one unasked index, which drawQuestion() checks beforehand. The pick is clamped:
// with 5 pairs and 0, 2, 3 asked, remaining is {1, 4}, and a pick of 7 becomes position 1, index
// 4.
int WordTest::drawFromRemaining() const
{
    std::vector<int> remaining;
    for (int index = 0; index < m_pairs.size(); ++index) {
        if (!alreadyAsked(index))
            remaining.push_back(index);
    }
    const int pick = m_randomSource(int(remaining.size()));
    return remaining[std::size_t(std::clamp(pick, 0, int(remaining.size()) - 1))];
}

std::optional<WordPair> WordTest::currentPair() const
{
    if (m_asked.empty() || m_phase == Phase::Ready)
        return std::nullopt;
    return m_pairs.pair(m_asked.back());
}

int WordTest::drawQuestion(Direction direction)
{
    // The table may be smaller than the test: with 4 pairs and a limit of 10, the fifth draw
    // throws here.
    if (isFinished() || isLastQuestion() || m_pairs.size() <= questionCount())
        throw std::logic_error("no question left to draw");

    const int count = m_pairs.size();
    int index = -1;
    for (int attempt = 0; attempt <= maxRetries; ++attempt) {
        const int drawn = m_randomSource(count);
        if (drawn >= 0 && drawn < count && !alreadyAsked(drawn)) {
            index = drawn;
            break;
        }
    }
    if (index < 0)
        index = drawFromRemaining();

    m_asked.push_back(index);
    m_direction = direction;
    WordPair pair = m_pairs.pair(index);
    // Moves from the local copy, so the table keeps its text. Listening takes the English half,
    // like JapaneseToEnglish.
    m_expectedAnswer = direction == Direction::EnglishToJapanese ? std::move(pair.japanese) : std::move(pair.english);
    m_phase = Phase::Asking;
    m_overrulable = false;
    return index;
}

std::optional<Verdict> WordTest::judgeAnswer(const QString& typed)
{
    if (m_phase != Phase::Asking)
        return std::nullopt;
    m_phase = Phase::Judged;
    Verdict verdict = judge(typed, m_expectedAnswer, m_judgingRules);
    const WordPair pair = m_pairs.pair(m_asked.back());
    if (verdict.correct) {
        ++m_correctCount;
    } else {
        m_missedPairs.push_back(pair);
        // Nothing typed is no answer to count as right.
        m_overrulable = !typed.isEmpty();
        m_lastTyped = typed;
    }
    // Called after the counters and missed pairs are updated, so an observer that reads them finds
    // this answer included.
    if (m_answerObserver)
        m_answerObserver({pair, m_direction, typed, verdict.correct});
    return verdict;
}

std::optional<QString> WordTest::overrule()
{
    if (m_phase != Phase::Judged || !m_overrulable)
        return std::nullopt;
    m_overrulable = false;
    ++m_correctCount;
    const WordPair pair = std::move(m_missedPairs.back());
    m_missedPairs.pop_back();
    // A second report for the same question, after the one judgeAnswer() sent with correct false.
    if (m_answerObserver)
        m_answerObserver({pair, m_direction, std::exchange(m_lastTyped, QString()), true, true});
    return QStringLiteral(" 正解にしました");
}

QString WordTest::finish()
{
    // A question drawn but not judged still counts in the total: 3 drawn with 2 right gives 2 and
    // 3.
    const QString line = resultLine(m_correctCount, questionCount());
    m_phase = Phase::Finished;
    m_overrulable = false;
    return line;
}
