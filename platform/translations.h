#pragma once

// Loads Qt's own Japanese texts (the colour dialog, the edit boxes' context menus),
// so that every window of the program speaks Japanese whatever the desktop's
// language. Returns whether they were found.
bool installJapaneseQtTexts();
