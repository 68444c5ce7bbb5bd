#pragma once

#include "platform/windowlayout.h"

// The main window's layout: the caption, the client size, the window font and one
// row per control, in creation order, which is also the tab order of the controls
// that take the focus.
const WindowLayout& mainWindowLayout();
