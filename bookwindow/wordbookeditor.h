#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// The word book editor. Every line break it takes is a real one: Shift+Enter and
// pasted line separators end a line as Enter does, so what the learner sees as two
// lines is two lines of the word book. Files dropped on it or pasted into it (from a
// file manager) are not inserted as text: it hands them on in filesDropped. Text is
// dropped and pasted as in any editor.
class WordBookEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit WordBookEditor(QWidget* parent = nullptr);

signals:
    // Files were dropped on the editor or pasted into it; the text is as it was.
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
