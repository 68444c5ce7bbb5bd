#pragma once

#include "formats/linetexts.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whether anything but a folder exists at path (a file that then cannot be opened
// still counts, so that its load reports the open error).
bool wordBookFileExists(const QString& path);

// What reading the word book file gave.
struct LoadedWordBook
{
    QStringList lines;
    // Whether saving these lines writes the file's own bytes again. When not (another
    // writer's RTF with its formatting, plain text, bytes that are no text, text after
    // the document's end), the original is kept beside before the first save.
    bool savesAsRead = true;
};

// Opens file (named already) for reading; throws
// Error CannotOpen when it cannot be opened, also
// for a folder and for a pipe, socket or device, which is never read (it could
// block or never end).
void openForReading(QFile& file);

// Reads the word book file: RTF (after a UTF-8 byte-order mark, too), else plain
// text, its encoding found by decodePlainText (formats/plaintext.h).
// Throws Error CannotOpen when it cannot be opened
// (also when a pipe, socket or device is at path, which is never read),
// Error ReadFailed when it cannot be read.
LoadedWordBook readWordBookFile(const QString& path);
QStringList loadWordBookFile(const QString& path);
// readWordBookFile in steps: the file's bytes (with its errors), then what they hold.
QByteArray readWordBookBytes(const QString& path);
LoadedWordBook wordBookOf(const QByteArray& data);
// Whether data is a word book in RTF (after a UTF-8 byte-order mark, too).
bool isRtfWordBook(const QByteArray& data);
// The whole lines of a copy of the word book that a sync tool made (a conflict copy),
// which may be cut off where its machine stopped writing it: an RTF copy is read as far
// as it goes, up to the end of its last whole paragraph, a closed one whole; plain text
// whole. Nothing for bytes that are no text (NUL bytes outside UTF-16).
std::optional<QStringList> wholeLinesOfCopy(const QByteArray& data);
// wordBookOf for a word book in RTF (isRtfWordBook), the lines handed to take as they
// are read, one text of piece lines at a time (the last may hold fewer). Gives
// LoadedWordBook::savesAsRead; data that is no RTF word book gives no lines.
bool readWordBookInPieces(const QByteArray& data, qsizetype piece, const std::function<void(LineTexts&&)>& take);

// Writes lines as RTF atomically (a temporary file beside it, flushed to disk, renamed
// over the old one): the file keeps its previous content on any failure, and keeps its
// permissions. A file without any write permission bit counts as read-only, for root
// too, and is not replaced. A link at path is followed: the file it leads to is
// replaced and the link stays; a pipe, socket or device it leads to is never replaced.
// Throws Error CannotCreate when the file cannot be
// created or replaced (read-only file, a folder at path, a pipe, socket or device at
// path or where its link leads, missing or unwritable folder),
// Error WriteFailed when writing fails (disk full, size limit).
// beforeReplace, when given, runs after the new content is written and before it
// replaces the old file (the place to keep a copy of the old file); what it throws
// ends the save with the old file untouched.
void saveWordBookFile(const QString& path, LineRange lines, const std::function<void()>& beforeReplace = {});
