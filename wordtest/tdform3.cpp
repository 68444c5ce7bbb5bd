#include "wordtest/tdform3.h"

#include "platform/windowframe.h"

TDForm3::TDForm3(WordTest& test, TDForm1* directionDialog, QWidget* parent)
    : QWidget(parent), m_test(test), m_directionDialog(directionDialog)
{
    setWindowTitle(QStringLiteral("単語のテスト　・・・出題１０問 "));
    setFixedFrame(this, QSize(352, 236));
}
