/*
 * Inverts each colour component, so 153 becomes 102; the result is opaque.
 */
#include "bookwindow/editorcolour.h"

QColor textColourFor(const QColor& background)
{
    return QColor(255 - background.red(), 255 - background.green(), 255 - background.blue());
}
