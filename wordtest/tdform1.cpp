#include "wordtest/tdform1.h"

#include "platform/windowframe.h"

TDForm1::TDForm1(WordTest& test, QTextDocument* wordBook, QWidget* parent)
    : QWidget(parent), m_test(test), m_wordBook(wordBook)
{
    setWindowTitle(QStringLiteral("出題形式の選択"));
    setFixedFrame(this, QSize(192, 166));
}
