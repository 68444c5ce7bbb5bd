/*
 * Works out the paths of the word book and the settings without creating anything. fileLocations
 * first asks programFolderIsItsOwn which of two layouts applies, then lets a word book argument
 * replace the word book path alone. The folders it lists in userFolders are made only by
 * makeUserFolders, which has to run before a file is first written there.
 */
#include "learnerfiles/filelocations.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Folders of a system-wide install: what lies under them belongs to the system and
// its package manager, whatever the user (root too) may write.
const char* const systemFolders[] = {"/usr", "/opt", "/bin", "/sbin", "/snap", "/app"};

bool isUnder(const QString& path, const QString& folder)
{
    // The added slash keeps a sibling out: "/optional" starts with "/opt" but is not under it.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The folder of an XDG variable, or fallback under the home folder when the variable
// is unset, empty or relative.
QString baseFolder(const QProcessEnvironment& environment, const QString& variable, const QString& fallback)
{
    const QString value = environment.value(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath();
    return QDir::cleanPath(home + QLatin1Char('/') + fallback);
}

// The program's folder in a base folder.
const QString folderName = QStringLiteral("/mimi");
}

QString pathWithExtension(const QString& executablePath, const QString& extension)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    nameStart = std::max(nameStart, executablePath.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    // For "/opt/mimi.d/mimi" the last dot is at 9 and the name starts at 12, so the extension is
    // appended to the whole path. "mimi-1.2" loses its ".2" and becomes "mimi-1.ttk".
    const qsizetype stemEnd = dot >= nameStart ? dot : executablePath.size();
    return executablePath.left(stemEnd) + extension;
}

bool programFolderIsItsOwn(const QString& executablePath)
{
    const QFileInfo folder(QFileInfo(executablePath).absolutePath());
    // A link such as /bin -> /usr/bin is judged by where it leads.
    const QString resolved = folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath();
    for (const char* system : systemFolders) {
        if (isUnder(resolved, QLatin1String(system)))
            return false;
    }
    // A folder that does not exist gives false here, which leads to the user's folders.
    return folder.isDir() && folder.isWritable();
}

FileLocations fileLocations(const QString& executablePath, const QProcessEnvironment& environment,
                            const QString& wordBookArgument)
{
    FileLocations locations;
    const bool named = !wordBookArgument.isEmpty();
    if (programFolderIsItsOwn(executablePath)) {
        locations.wordBook = pathWithExtension(executablePath, QStringLiteral(".ttk"));
        locations.settings = pathWithExtension(executablePath, QStringLiteral(".ini"));
    } else {
        const QString dataFolder =
            baseFolder(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share")) + folderName;
        const QString configFolder =
            baseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config")) + folderName;
        locations.wordBook = dataFolder + QStringLiteral("/mimi.ttk");
        locations.settings = configFolder + QStringLiteral("/mimi.ini");
        // A named word book does not go into the data folder, so that folder is not made for
        // nothing.
        locations.userFolders = named ? QStringList{configFolder} : QStringList{dataFolder, configFolder};
    }
    if (named) {
        const QFileInfo argument(wordBookArgument);
        locations.wordBook = argument.absoluteFilePath();
        // Only the file name counts: "v1.2/words" becomes "words.ttk" in that folder, while
        // "my.words" stays as it is.
        if (!argument.fileName().contains(QLatin1Char('.')))
            locations.wordBook += QStringLiteral(".ttk");
    }
    return locations;
}

bool makeUserFolders(const FileLocations& locations)
{
    bool made = true;
    // mkpath stands before made in the condition, so a failure does not keep the next folder from
    // being tried.
    for (const QString& folder : locations.userFolders)
        made = QDir().mkpath(folder) && made;
    return made;
}
