/*
 * Turns a direction and the next drawn pair into what the test window shows, from caption and
 * question text to font sizes and input mode.
 */
#include "wordtest/question.h"

#include "wordtest/wordtest.h"


Direction directionOf(int itemIndex)
{
    // Item 0 alone is English to Japanese: an index such as 2 or -1 also gives Japanese to
    // English, and Listening is never returned here.
    return itemIndex == 0 ? Direction::EnglishToJapanese : Direction::JapaneseToEnglish;
}

AnswerInput answerInputOf(Direction direction)
{
    return direction == Direction::EnglishToJapanese ? AnswerInput::Hiragana : AnswerInput::Direct;
}

QString testCaption(int questions)
{
    QString digits = QString::number(questions);
    // Full-width digits run in the same order as the ASCII ones, so one offset maps them all: 10
    // becomes １０.
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return QStringLiteral("単語のテスト　・・・出題") + digits + QStringLiteral("問 ");
}

QuestionView nextQuestion(WordTest& test, Direction direction)
{
    // Drawing raises questionCount(), so it must come before the caption is made: the first
    // question reads 1, not 0.
    const int index = test.drawQuestion(direction);
    QuestionView view;
    view.caption = QStringLiteral(" 問題 ") + QString::number(test.questionCount()) + QLatin1Char(' ');
    view.answerInput = answerInputOf(direction);
    WordPair pair = test.pairs().pair(index);
    if (direction == Direction::EnglishToJapanese) {
        view.question = std::move(pair.english);
        view.questionPoints = 16;
        view.answerPoints = 12;
        view.instruction = QStringLiteral("次の英語に対応する日本語を答えなさい。");
    } else if (direction == Direction::Listening) {
        // The word is heard, never shown.
        view.question = QStringLiteral("[ F5 ] でもう一度聞けます");
        view.questionPoints = 12;
        view.answerPoints = 16;
        view.instruction = QStringLiteral("読み上げた英語を書きなさい。");
    } else {
        view.question = std::move(pair.japanese);
        view.questionPoints = 12;
        view.answerPoints = 16;
        view.instruction = QStringLiteral("次の日本語に対応する英語を答えなさい。");
    }
    return view;
}
