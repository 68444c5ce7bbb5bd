#pragma once

#include <QString>
#include <QStringView>

// The English half of a word book line, to be spoken: the text before its first "_",
// without the spaces around it. Empty for a line without "_" (no entry) and for an
// entry whose English half is empty or only spaces.
QString englishHalfOf(QStringView line);
