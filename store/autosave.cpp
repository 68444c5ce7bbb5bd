/*
 * Gives each word book a file name for its autosave copy and writes that copy through the word
 * book's own save.
 */
#include "store/autosave.h"

#include "store/error.h"
#include "store/wordbookfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString autosavePath(const QString& wordFileName)
{
    // Made absolute first, so a relative and a full name of one file lead to the same copy.
    const QByteArray key = QFileInfo(wordFileName).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("autosave-%1.ttk").arg(QString::fromLatin1(digest)));
}

void writeAutosave(const QString& path, const QStringList& lines)
{
    // The result is not looked at here: without the folder, the save below fails and throws.
    QDir().mkpath(QFileInfo(path).absolutePath());
    saveWordBookFile(path, lines);
}
