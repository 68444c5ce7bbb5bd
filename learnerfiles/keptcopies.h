#pragma once

#include <QString>

// Keeps a copy of a word book file that could not be loaded, under a free name beside
// it ("<path>.unreadable", else "<path>.unreadable-2", -3, ...; never replacing a file),
// flushed to disk, before a save replaces it. Returns the copy's path, or "" when
// nothing exists at path any more or it is a pipe, socket or device; throws the
// create Error (for the copy's name, with the system's reason) on failure, leaving
// no copy.
QString keepUnreadableFile(const QString& path);

// The same for a word book file that was read but that saving will not write back as
// it was (LoadedWordBook::savesAsRead false): "<path>.original", "-2", ...; once per
// content: when one of these names (a file, not a link) already holds the same bytes,
// no other copy is made and that one's path is returned.
QString keepOriginalFile(const QString& path);
