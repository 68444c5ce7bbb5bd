#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The executable's path with the extension of its file name replaced by extension
// (".ttk", ".ini"); a file name without "." gets it appended; a "." in a folder
// name does not count.
QString pathWithExtension(const QString& executablePath, const QString& extension);

// Where the learner's two files lie, decided once at start.
struct FileLocations
{
    QString wordBook;  // the word book file (".ttk")
    QString settings;  // the settings file (".ini")
    // The folders in the user's folders that the files go into, to be made when
    // missing; none for files beside the executable or a word book named on the
    // command line.
    QStringList userFolders;
};

// Whether the executable's folder is a folder of the program's own that this user
// may write: not part of a system-wide install (the folder, resolved, is under
// /usr, /opt, /bin, /sbin, /snap or /app; so also for root), and writable by this
// user.
bool programFolderIsItsOwn(const QString& executablePath);

// The rule: beside the executable, named after it by the path rule
// (pathWithExtension), when programFolderIsItsOwn; otherwise in the user's folders:
// the word book "${XDG_DATA_HOME:-$HOME/.local/share}/mimi/mimi.ttk", the settings
// "${XDG_CONFIG_HOME:-$HOME/.config}/mimi/mimi.ini" (an XDG variable that is empty
// or no absolute path is ignored, as the base directory rules say).
// wordBookArgument, when not empty, is the word book named on the command line: it
// is made absolute against the current folder and gets ".ttk" appended when its file
// name has no "."; the settings stay where the rule puts them.
FileLocations fileLocations(const QString& executablePath, const QProcessEnvironment& environment,
                            const QString& wordBookArgument = {});

// Makes the user's folders of locations that are missing. Returns false when one
// could not be made; the save at close then reports it under the file's name.
bool makeUserFolders(const FileLocations& locations);
