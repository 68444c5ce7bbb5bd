#pragma once

#include "formats/linetexts.h"

#include <QString>
#include <QStringList>

// The folders a recovery file is tried in, in this order: the user's data folder
// (QStandardPaths::AppDataLocation), cache folder (CacheLocation), the system's
// temporary folder and the home folder. They often lie on different file systems, so
// that a full disk under one leaves another; a folder named twice is tried once.
QStringList recoveryFolders();

// Writes lines as RTF to a new file "mimi-recovery-yyyyMMdd-HHmmss.ttk" (a "-N" added
// when taken; never replacing a file) in the first of recoveryFolders() that takes it
// (the data and cache folders are made when missing; in the temporary folder, which
// other users see, only its owner may read it) and returns its path. Throws the
// create or write Error of the first folder when no folder takes it, leaving no
// file behind.
QString writeRecoveryFile(LineRange lines);
// The same under the name "mimi-recovery-unsaved-yyyyMMdd-HHmmss.ttk": a word book of
// only the lines that are in no file, for when the whole word book fits nowhere.
QString writeUnsavedLinesFile(LineRange lines);
