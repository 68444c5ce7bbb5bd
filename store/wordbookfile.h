#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The executable's path with the extension of its file name replaced by extension
// (".ttk", ".ini"); a file name without "." gets it appended; a "." in a folder
// name does not count.
QString pathWithExtension(const QString& executablePath, const QString& extension);

// Byte order of the lines' sort keys (Cp932::sortKey): -1, 0 or 1.
int CompareLines(QStringView a, QStringView b);

// The lines in ascending order by CompareLines; nothing lost, duplicates side by side.
QStringList sortedLines(const QStringList& lines);

// Whether a file (not a folder) exists at path.
bool wordBookFileExists(const QString& path);

// Reads the word book file: RTF, else plain CP932 text.
// Throws Error("ファイル \"<path>\". <reason> は開けません") when it cannot be opened,
// Error("ストリームからの読み込みに失敗しました") when it cannot be read.
QStringList loadWordBookFile(const QString& path);

// Writes lines as RTF atomically: the file keeps its previous content on any failure.
// Throws Error("ファイル \"<path>\". <reason> を作成できません") when the file cannot be
// created or replaced, Error("ストリームへの書き込みに失敗しました") when writing fails.
void saveWordBookFile(const QString& path, const QStringList& lines);

// Keeps a copy of a word book file that could not be loaded, under a free name beside
// it, before a save replaces it. Returns the copy's path; throws Error on failure.
QString keepUnreadableFile(const QString& path);

// Writes lines to a new recovery file in the user's data folder and returns its path;
// throws Error when even that fails.
QString writeRecoveryFile(const QStringList& lines);
