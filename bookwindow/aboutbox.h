#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TDForm2;

// The about box: the program's name, version, maker and a comment.
class TAboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit TAboutBox(TDForm2* mainWindow, QWidget* parent = nullptr);

    // OK or Enter: the main window, when shown, gets the focus back in Eng; then the
    // box is hidden and keeps its place for its next showing.
    void OKButtonClick();

    QWidget* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();

    TDForm2* m_mainWindow;
};
