#pragma once

#include <QString>
#include <QStringList>

// Copies that file sync tools leave beside a file when two machines changed it at
// once, each tool naming them its own way. For a word book "mimi.ttk":
//   mimi.sync-conflict-20261218-093012-ABCDEFG.ttk          (Syncthing)
//   mimi (conflicted copy 2026-12-18 093012).ttk            (Nextcloud, ownCloud)
//   mimi (Hanako's conflicted copy 2026-12-18).ttk          (Dropbox; also "... (1)")
//   mimi_conflict-20261218-093012.ttk                       (ownCloud's newer clients)

// Whether fileName (a name, no folder) is a sync tool's conflict copy of the file named
// originalName.
bool isConflictCopyName(const QString& fileName, const QString& originalName);

// The conflict copies of the file at path that lie beside it (files, no links), by name.
QStringList conflictCopiesOf(const QString& path);

// Moves a conflict copy into folder (made when missing), under its own name, or with
// "-2", "-3", ... before its extension when that is taken; never replacing a file.
// Gives the new path; "" when it could not be moved (it then stays where it is).
QString moveConflictCopy(const QString& copyPath, const QString& folder);
