#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// What a run ended in the middle of an atomic write (a kill, a power cut) leaves
// behind: the temporary file beside the file it was writing, as large as the new
// content, named "<file name>.mimi-save-XXXXXX" (AtomicFile, six random lower-case
// letters or digits). A live run's write is under way for a few seconds at most and
// changes its file all along.

// Whether fileName is such a temporary file of the file named originalName. Earlier
// versions wrote through temporary files named "<file name>.XXXXXX" (six random
// letters); those count too, except names whose six letters are all lower case, all
// upper case, or one capital and five lower case ("mimi.ttk.backup",
// "mimi.ini.BACKUP", "mimi.ttk.Broken"), which may be the learner's own.
bool isTemporaryFileName(const QString& fileName, const QString& originalName);

// Removes the temporary files of the atomic write to path that lie beside it (files,
// no links) and were last changed at least olderThan ago (zero: all of them, for a
// file that no other run writes). Gives the paths removed.
QStringList removeLeftoverTemporaryFiles(const QString& path, std::chrono::seconds olderThan);

// How long a temporary file that another run may be writing is left alone.
inline constexpr std::chrono::seconds liveWriteAge{120};
