#pragma once

#include <QString>
#include <QStringList>

class WordBookDocument;

// Reads the list file at path by the rules of listEntries (formats/listentries.h).
// Throws Error CannotOpen when the file cannot be
// opened (missing, no permission, a folder, a pipe, socket or device), and
// Error ReadFailed when reading fails or the file is no
// text (a NUL or another control character than TAB, CR and LF; a final DOS end
// mark 0x1A is allowed). An empty file gives no entries and no error.
QStringList readListFile(const QString& path);

// Reads the file at path as a list (readListFile) and appends its entries to book as
// one undoable edit (WordBookDocument::appendLines); returns how many were added. A file that
// cannot be read throws its Error before the word book is touched.
int appendListFile(WordBookDocument& book, const QString& path);
