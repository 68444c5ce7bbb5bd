#pragma once

#include "bookwindow/entrychoices.h"

#include <QListWidget>
#include <QPointer>

#include <vector>

class QLineEdit;

// The list of choices under the Japanese box. It never takes the focus: it is a
// window of its own that shows without being activated, the box keeps the focus, and
// the box's keys are handed to it (Down, Up, Enter, Esc). What a screen reader needs
// goes onto the box's description, since the box is what it reads.
class CandidateList : public QListWidget
{
    Q_OBJECT
public:
    // The list belongs to window, and stands under box when shown.
    CandidateList(QWidget* window, QLineEdit* box);

    // Shows choices under the box, none chosen; with no choices it hides.
    void showChoices(std::vector<EntryChoice> choices);
    // Hides the list and takes its words off the box's description.
    void dismiss();

    // A key pressed in the box while the list shows: Down and Up choose (Up from the
    // first row back to none), Enter on a chosen row takes it, Esc hides the list.
    // Gives whether the key was the list's.
    bool handleKey(int key);

    // The chosen row, or nullptr.
    const EntryChoice* chosen() const;
    const std::vector<EntryChoice>& choices() const { return m_choices; }

signals:
    // The learner took a row (Enter, or a click).
    void taken(const EntryChoice& choice);

private:
    void choose(int row);
    void placeUnderBox();
    void describe();

    QPointer<QLineEdit> m_box;
    std::vector<EntryChoice> m_choices;
};
