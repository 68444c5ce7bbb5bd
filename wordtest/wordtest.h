#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The state of the vocabulary test: the pair table and the running test.
struct WordTest
{
    std::vector<QString> EngWords;
    std::vector<QString> JapWords;
    int WordCount = 0;
    int QuestionCount = 0;
    int CorrectCount = 0;
    std::array<int, 10> AskedIndex{};
    QString Answer;
};
