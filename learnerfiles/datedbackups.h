#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Older versions of the word book, one a day, in a folder "backups" beside it: the
// learner can take one back (dropped on the main window, its lines are added).

// The folder of the word book file at wordBookPath's backups.
QString backupFolder(const QString& wordBookPath);

// How many backups are kept: the newest ones.
inline constexpr int keptBackups = 14;

// Before a save replaces the word book file at wordBookPath on the day today: keeps
// the file's content as "backups/<stem>-<yyyy-MM-dd>.ttk" (the folder made when
// missing), unless that day has a backup already or the newest backup holds the same
// bytes (told by the sizes first); then removes all but the newest keptBackups. The
// backup is the old file itself under a second name (a hard link, so that the large
// file is neither read nor written: the save's rename then leaves it there alone), or
// where no link can be made a copy written atomically. Never throws: a backup that
// cannot be made stops no save. Returns the backup written, or "" when none was.
QString keepDatedBackup(const QString& wordBookPath, const QDate& today);

// The backups of the word book at wordBookPath, oldest first (by the day in their names).
QStringList datedBackups(const QString& wordBookPath);
