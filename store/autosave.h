#pragma once

#include <QString>
#include <QStringList>

// A copy of the word book that the program writes now and then while it runs, so
// that an end without the save at close (a crash, a power cut, a kill) loses no
// more than the last few seconds of work. A clean end removes it; one that is there
// at start is the newest state of the word book.

// The copy's path for the word book file at wordFileName: a file of its own in the
// user's data folder (QStandardPaths::AppDataLocation), named after the word book
// file's absolute path, so that copies of the program in other folders keep theirs
// apart.
QString autosavePath(const QString& wordFileName);

// Writes lines as RTF to path atomically, making the data folder when missing.
// Throws the create or write Error of the word book file's save on failure.
void writeAutosave(const QString& path, const QStringList& lines);
