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

// Clears the counters: the next question is question 1.
void startTest(WordTest& test);

// Draws a pair index that this test has not asked yet, records it as the next
// question and sets Answer. Needs at least QuestionCount + 1 pairs and at most
// nine questions drawn.
int drawQuestion(WordTest& test);

// Draws the next question and returns how to show it in the given direction.
QuestionView nextQuestion(WordTest& test, Direction direction);
