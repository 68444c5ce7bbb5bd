#pragma once

#include <QFile>
#include <QString>

// A file written whole or not at all: the new content goes into a temporary file beside
// the file, which is flushed to disk and renamed over it. A link is followed: the file
// it leads to is replaced and the link stays. A file that is there keeps its
// permissions. The temporary file is named "<file name>.mimi-save-" and six random
// letters or digits (temporaryFileMark): a name of the program's own, so that one left
// by a run killed in the middle of a write is told from any file of the learner's.
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    // Removes the temporary file when the content was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file; false when it cannot be made (file() tells the error).
    bool open();
    // The temporary file, to write the new content into.
    QFile& file() { return m_file; }
    // Flushes the content to disk and puts it in place of the file. False when the
    // flush or the rename fails: the file is then as it was, the temporary file gone,
    // and errorNumber() says why (renameFailed() for the rename).
    bool commit();
    int errorNumber() const { return m_errorNumber; }
    bool renameFailed() const { return m_renameFailed; }

private:
    QString m_target;
    QFile m_file;
    bool m_made = false;
    bool m_committed = false;
    bool m_renameFailed = false;
    int m_errorNumber = 0;
};

// What the temporary file's name adds to the name of the file it replaces, before its
// six random characters.
inline constexpr char temporaryFileMark[] = ".mimi-save-";
