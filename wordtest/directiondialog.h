#pragma once

#include "wordtest/question.h"

#include <QWidget>

#include <memory>

class EnterButton;
class QButtonGroup;
class QGroupBox;
class WordBookDocument;
class WordTest;

// The direction dialog: chooses the direction of a test and starts it.
class DirectionDialog : public QWidget
{
    Q_OBJECT
public:
    // wordBook is the word book the main window shows, read at every Start.
    DirectionDialog(WordTest& test, std::shared_ptr<const WordBookDocument> wordBook, QWidget* parent = nullptr);
    // directionGroup's item index: 0 English to Japanese, 1 Japanese to English.
    int itemIndex() const;
    void setItemIndex(int index);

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
    // Start: a test in the chosen direction, when the word book has pairs enough.
    void start();
    // Cancel: back to the main window.
    void cancel();

    WordTest& m_test;
    const std::shared_ptr<const WordBookDocument> m_wordBook;

    EnterButton* m_startButton = nullptr;
    EnterButton* m_cancelButton = nullptr;
    QGroupBox* m_directionGroup = nullptr;
    QButtonGroup* m_directionItems = nullptr;
};
