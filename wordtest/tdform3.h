#pragma once

#include <QWidget>

class TDForm1;
struct WordTest;

// The test window: asks ten questions, judges the answers, shows the result.
class TDForm3 : public QWidget
{
    Q_OBJECT
public:
    // directionDialog holds the direction of the test.
    TDForm3(WordTest& test, TDForm1* directionDialog, QWidget* parent = nullptr);

signals:
    // The window closed: the shell shows the main window.
    void mainWindowRequested();

private:
    WordTest& m_test;
    TDForm1* m_directionDialog;
};
