#pragma once

#include "formats/linetexts.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;

// A copy of the word book that the program writes now and then while it runs, so
// that an end without the save at close (a crash, a power cut, a kill) loses no
// more than the last few seconds of work. A clean end removes it; one that is there
// at start is the newest state of the word book.

// The copy's path for the word book file at wordFileName: a file of its own in the
// user's data folder (QStandardPaths::AppDataLocation), named after the word book
// file's absolute path, so that copies of the program in other folders keep theirs
// apart.
QString autosavePath(const QString& wordFileName);

// What a copy holds: the word book's lines and, when known, the base they were made
// from: the lines of the word book file as last read or written (another writer's
// changes merged in). With the base, the copy is merged three ways with whatever the
// file holds at the next start, so that neither the learner's unsaved lines nor another
// machine's version that arrived meanwhile is set aside.
struct AutosaveContent
{
    LineTexts lines;
    std::optional<LineTexts> base;
};

// Writes lines as RTF to path atomically, making the data folder when missing; base,
// when given, follows the document in the same file (the RTF reader stops at the
// document's end, so the copy still reads as its lines alone).
// Throws the create or write Error of the word book file's save on failure.
void writeAutosave(const QString& path, LineRange lines, const std::optional<LineTexts>& base = std::nullopt);
void writeAutosave(const QString& path, const AutosaveContent& content);

// The lines of a copy at path and its base (nothing for a copy written without one).
// Throws the word book file's open or read Error.
struct ReadAutosave
{
    QStringList lines;
    std::optional<QStringList> base;
};
ReadAutosave readAutosave(const QString& path);

// The autosave copy of one word book, claimed by this run with a lock file held until
// discard() or the end: a second run on the same word book neither takes this run's
// copy for a crash's nor writes its own over it. A run that died leaves a stale lock,
// which the next run takes over.
class AutosaveCopy
{
public:
    // Claims the copy of the word book file at wordFileName; isHeld() tells whether
    // this run got it.
    explicit AutosaveCopy(const QString& wordFileName);
    ~AutosaveCopy();
    AutosaveCopy(const AutosaveCopy&) = delete;
    AutosaveCopy& operator=(const AutosaveCopy&) = delete;

    bool isHeld() const { return m_lock != nullptr; }
    QString path() const { return m_path; }

    // What a copy left by a run that did not end gives at start.
    struct Left
    {
        // The lines that take the place of the word book file's: the copy is newer,
        // or it holds its base (then they are to be merged with the file's).
        std::optional<QStringList> lines;
        // What the word book file held when the copy was made, when the copy keeps it.
        std::optional<QStringList> base;
        // Where a copy older than the word book file went instead (a recovery file);
        // such a copy never takes the place of newer work.
        QString setAsidePath;
    };
    // Whether a copy left by another run is there to take.
    bool isLeft() const;
    // Reads a copy that is there. A copy that holds the lines of the word book file
    // (wordBookLines, when the file was read; in any order, as the save sorts them)
    // holds nothing the file lacks and is removed. A copy older than the word book
    // file is moved to a recovery file, one that cannot be read is kept aside as
    // ".unreadable"; either way it is gone from its place, so the next copy never
    // overwrites it. A copy that keeps its base is never set aside: it is given with
    // its base, for the merge with the file as it is now.
    Left takeLeftCopy(const std::optional<QStringList>& wordBookLines = std::nullopt) const;

    // Removes the copy and gives up the claim: the word book is safe elsewhere.
    void discard();

private:
    QString m_wordFileName;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
