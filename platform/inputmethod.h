#pragma once

class QWidget;

// Asks the desktop's input method to switch on (Hiragana for a Japanese input method)
// for box, which has just taken the focus: at once, and when the box's window takes the
// focus with it (for the first time or again) also again, until the input method
// reports itself on there, for up to a second. Never again once the learner has pressed
// a key in the box, so that the learner's own switch stays; a request that got no
// answer is made again at the learner's next key press in the box. Does nothing where
// no input method service answers; never blocks the program. The full rule is in
// inputmethod.cpp.
void activateHiraganaInput(QWidget* box);
