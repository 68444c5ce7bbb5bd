#pragma once

#include "wordtest/wordtest.h"

#include <QString>

// The direction of the direction dialog's item index.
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

// The test window's caption for a test of that many questions:
// "単語のテスト　・・・出題１０問 ", its number in full-width digits.
QString testCaption(int questions);

// Draws the next question and returns how to show it in the given direction.
QuestionView nextQuestion(WordTest& test, Direction direction);
