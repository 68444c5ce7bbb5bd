#pragma once

#include <QWidget>

class TDForm2;

// The about box: the program's name, version, maker and a comment.
class TAboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit TAboutBox(TDForm2* mainWindow, QWidget* parent = nullptr);

    void OKButtonClick();

private:
    TDForm2* m_mainWindow;
};
