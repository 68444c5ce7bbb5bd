#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class MainWindow;

// The about box: the program's name, version, maker and a comment.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(MainWindow* mainWindow, QWidget* parent = nullptr);

    // OK or Enter: the main window, when shown, gets the focus back in englishBox; then the
    // box is hidden and keeps its place for its next showing.
    void closeBox();

    QWidget* frame = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* productLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
    QLabel* commentsLabel = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();

    MainWindow* m_mainWindow;
};
