#pragma once

#include <QString>
#include <QStringView>

// An entry line split at its first "_".
struct EntrySplit
{
    bool isEntry = false;  // false when the line holds no "_" (U+005F)
    QString english;       // the text before the first "_"
    QString japanese;      // the text after it, further "_" included
};

EntrySplit splitEntry(QStringView line);
