#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, for the windows' title bars and the about box: an open book
// with "E" and "ng" on its pages, drawn at 16, 32, 48 and 64 pixels.
QIcon programIcon();

// The icon drawn at size x size pixels on a transparent background.
QPixmap programIconPixmap(int size);
