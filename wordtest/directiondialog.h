#pragma once

#include <QWidget>

class EnterButton;
class QButtonGroup;
class QGroupBox;
class QTextDocument;
class TestWindow;
struct WordTest;

// The direction dialog: chooses the direction of a test and starts it.
class DirectionDialog : public QWidget
{
    Q_OBJECT
public:
    // wordBook is the main window's editor document, read at every Start.
    DirectionDialog(WordTest& test, QTextDocument* wordBook, QWidget* parent = nullptr);
    // The test window that Start shows (made after this dialog).
    void setTestWindow(TestWindow* testWindow) { m_testWindow = testWindow; }

    // directionGroup's item index: 0 English to Japanese, 1 Japanese to English.
    int itemIndex() const;
    void setItemIndex(int index);

    void start();
    void cancel();

signals:
    // Cancel or a close request: the shell shows the main window.
    void mainWindowRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    WordTest& m_test;
    QTextDocument* m_wordBook;
    TestWindow* m_testWindow = nullptr;

    EnterButton* startButton;
    EnterButton* cancelButton;
    QGroupBox* directionGroup;
    QButtonGroup* m_directionItems;
};
