#pragma once

#include <QColor>

// The editor colour rule: the text on a background takes each component v as 255 - v.
QColor textColourFor(const QColor& background);
