#pragma once

class QWidget;

// Asks the desktop's input method to switch on (Hiragana for a Japanese input
// method) for box, which has just taken the focus. Does nothing where no input
// method service answers; never blocks the program.
void activateHiraganaInput(QWidget* box);
