#include "wordtest/question.h"

#include "wordtest/wordtest.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>

namespace {
// Draws that hit an asked index are retried this many times; beyond that (a
// broken source) the remaining indices are drawn from directly, so a draw ends.
constexpr int maxRetries = 1000;

bool alreadyAsked(const WordTest& test, int index)
{
    const auto asked = test.AskedIndex.begin();
    return std::find(asked, asked + test.QuestionCount, index) != asked + test.QuestionCount;
}

int drawFromRemaining(const WordTest& test)
{
    std::vector<int> remaining;
    for (int index = 0; index < test.WordCount; ++index) {
        if (!alreadyAsked(test, index))
            remaining.push_back(index);
    }
    const int pick = test.randomSource(int(remaining.size()));
    return remaining[static_cast<std::size_t>(std::clamp(pick, 0, int(remaining.size()) - 1))];
}
}

int clockSeededDraw(int count)
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(ticks));
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

Direction directionOf(int itemIndex)
{
    return itemIndex == 0 ? Direction::EnglishToJapanese : Direction::JapaneseToEnglish;
}

AnswerInput answerInputOf(Direction direction)
{
    return direction == Direction::EnglishToJapanese ? AnswerInput::Hiragana : AnswerInput::Direct;
}

void startTest(WordTest& test)
{
    test.QuestionCount = 0;
    test.CorrectCount = 0;
    test.questionJudged = false;
    test.questionsInTest = 10;
    test.missedPairs.clear();
}

bool startPractice(WordTest& test)
{
    if (test.missedPairs.empty())
        return false;
    std::vector<WordPair> pairs = std::move(test.missedPairs);
    startTest(test);
    test.pairs.clear();
    for (const WordPair& pair : pairs)
        test.pairs.append(pair);
    test.WordCount = test.pairs.size();
    test.questionsInTest = test.WordCount;
    return true;
}

bool isLastQuestion(const WordTest& test)
{
    return test.QuestionCount >= test.questionsInTest;
}

QString testCaption(int questions)
{
    QString digits = QString::number(questions);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return QStringLiteral("単語のテスト　・・・出題") + digits + QStringLiteral("問 ");
}

int drawQuestion(WordTest& test)
{
    if (test.QuestionCount < 0 || test.QuestionCount >= int(test.AskedIndex.size())
        || test.WordCount <= test.QuestionCount)
        throw std::logic_error("no question left to draw");

    int index = -1;
    for (int attempt = 0; attempt <= maxRetries; ++attempt) {
        const int drawn = test.randomSource(test.WordCount);
        if (drawn >= 0 && drawn < test.WordCount && !alreadyAsked(test, drawn)) {
            index = drawn;
            break;
        }
    }
    if (index < 0)
        index = drawFromRemaining(test);

    test.AskedIndex[static_cast<std::size_t>(test.QuestionCount)] = index;
    ++test.QuestionCount;
    test.questionJudged = false;
    return index;
}

QuestionView nextQuestion(WordTest& test, Direction direction)
{
    const int index = drawQuestion(test);
    QuestionView view;
    view.caption = QStringLiteral(" 問題 ") + QString::number(test.QuestionCount) + QLatin1Char(' ');
    view.answerInput = answerInputOf(direction);
    WordPair pair = test.pairs.pair(index);
    if (direction == Direction::EnglishToJapanese) {
        view.question = std::move(pair.english);
        view.questionPoints = 16;
        view.answerPoints = 12;
        view.instruction = QStringLiteral("次の英語に対応する日本語を答えなさい。");
        test.Answer = std::move(pair.japanese);
    } else {
        view.question = std::move(pair.japanese);
        view.questionPoints = 12;
        view.answerPoints = 16;
        view.instruction = QStringLiteral("次の日本語に対応する英語を答えなさい。");
        test.Answer = std::move(pair.english);
    }
    return view;
}
