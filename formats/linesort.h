#pragma once

#include "formats/linetexts.h"

#include <QStringList>
#include <QStringView>

#include <vector>

// Byte order of the lines' sort keys (Cp932::sortKey): -1, 0 or 1. Lines whose
// keys are equal but whose text differs (〜 and ～) are ordered by their UTF-16
// text, so 0 means equal lines.
int compareLines(QStringView a, QStringView b);

// The lines in ascending order by compareLines; nothing lost, duplicates side by side.
// Pass a list that is not needed afterwards as an rvalue: its strings are moved.
QStringList sortedLines(QStringList lines);
// The same order for lines held in a few large texts, as views into them (valid while
// those texts live), with no string made for each line.
std::vector<QStringView> sortedLineViews(const LineTexts& lines);
