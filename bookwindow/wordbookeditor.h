#pragma once

#include <QPlainTextEdit>

// The word book editor. Every line break it takes is a real one: Shift+Enter and
// pasted line separators end a line as Enter does, so what the learner sees as two
// lines is two lines of the word book.
class WordBookEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit WordBookEditor(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
