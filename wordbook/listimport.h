#pragma once

#include "wordbook/duplicates.h"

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

// Reads the file at path as a list (readListFile) and appends to book, as one
// undoable edit (WordBookDocument::appendLines), its entries that are not already
// there (sortImportedLines: the same line is left out, the same English with another
// meaning is added); returns what was added and left out. A file that cannot be read
// throws its Error before the word book is touched.
ImportedLines appendListFile(WordBookDocument& book, const QString& path);
