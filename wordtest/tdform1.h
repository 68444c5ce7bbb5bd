#pragma once

#include <QWidget>

class EnterButton;
class QButtonGroup;
class QGroupBox;
class QTextDocument;
class TDForm3;
struct WordTest;

// The direction dialog: chooses the direction of a test and starts it.
class TDForm1 : public QWidget
{
    Q_OBJECT
public:
    // wordBook is the main window's editor document, read at every Start.
    TDForm1(WordTest& test, QTextDocument* wordBook, QWidget* parent = nullptr);
    // The test window that Start shows (made after this dialog).
    void setTestWindow(TDForm3* testWindow) { m_testWindow = testWindow; }

    // RadioGroup1's item index: 0 English to Japanese, 1 Japanese to English.
    int itemIndex() const;
    void setItemIndex(int index);

    void StartButtonClick();
    void CancelButtonClick();

signals:
    // Cancel or a close request: the shell shows the main window.
    void mainWindowRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    WordTest& m_test;
    QTextDocument* m_wordBook;
    TDForm3* m_testWindow = nullptr;

    EnterButton* StartButton;
    EnterButton* CancelButton;
    QGroupBox* RadioGroup1;
    QButtonGroup* m_radioItems;
};
