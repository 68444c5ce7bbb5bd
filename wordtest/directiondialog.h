#pragma once

#include "wordtest/question.h"

#include <QWidget>

class EnterButton;
class QButtonGroup;
class QGroupBox;
class QTextDocument;
class WordTest;

// The direction dialog: chooses the direction of a test and starts it.
class DirectionDialog : public QWidget
{
    Q_OBJECT
public:
    // wordBook is the main window's editor document, read at every Start.
    DirectionDialog(WordTest& test, QTextDocument* wordBook, QWidget* parent = nullptr);
    // directionGroup's item index: 0 English to Japanese, 1 Japanese to English.
    int itemIndex() const;
    void setItemIndex(int index);

    void start();
    void cancel();

signals:
    // Start, with ten pairs or more in the word book: the shell starts the test in
    // the chosen direction in the test window; the dialog then hides.
    void testRequested(Direction direction);
    // Cancel or a close request: the shell shows the main window.
    void mainWindowRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    WordTest& m_test;
    QTextDocument* m_wordBook;

    EnterButton* startButton;
    EnterButton* cancelButton;
    QGroupBox* directionGroup;
    QButtonGroup* m_directionItems;
};
