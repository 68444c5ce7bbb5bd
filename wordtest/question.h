#pragma once

#include <QString>

struct WordTest;

// The direction of a test, from the direction dialog's item index: 0 asks the
// English half, any other index the Japanese half.
enum class Direction { EnglishToJapanese, JapaneseToEnglish };
Direction directionOf(int itemIndex);

// How the answer box takes input.
enum class AnswerInput { Hiragana, Direct };

// What the test window shows for a question.
struct QuestionView
{
    QString caption;            // the frame caption, " 問題 n "
    QString question;           // the question label's text
    int questionPoints = 0;     // the question label's font size
    int answerPoints = 0;       // the answer box's font size
    QString instruction;        // the instruction label's text
    AnswerInput answerInput = AnswerInput::Hiragana;
};

// The answer box's input for a direction.
AnswerInput answerInputOf(Direction direction);

// Clears the counters and the missed pairs: the next question is question 1 of ten.
void startTest(WordTest& test);

// Starts a practice of the pairs the last test missed: they become the pair table,
// the test asks each of them once and the missed pairs are collected anew. Returns
// false, changing nothing, when the last test missed none.
bool startPractice(WordTest& test);

// Whether the question on show is the last of the running test.
bool isLastQuestion(const WordTest& test);

// The test window's caption for a test of that many questions:
// "単語のテスト　・・・出題１０問 ", its number in full-width digits.
QString testCaption(int questions);

// Draws a pair index that this test has not asked yet, records it as the next
// question and sets Answer. Needs at least QuestionCount + 1 pairs and at most
// nine questions drawn.
int drawQuestion(WordTest& test);

// Draws the next question and returns how to show it in the given direction.
QuestionView nextQuestion(WordTest& test, Direction direction);
