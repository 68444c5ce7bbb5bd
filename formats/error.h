#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class QFileDevice;

// Why a file operation failed, as the system tells it: its error number, or its own
// text where the number is not known; or a pipe, socket or device where a file was
// expected. errorText (formats/errortext.h) words it.
struct FileReason
{
    int errorNumber = 0;
    QString systemText;
    bool notRegularFile = false;

    static FileReason of(int number) { return {number, {}, false}; }
    // The reason for the last error of file (the system error behind the text Qt gives).
    static FileReason of(const QFileDevice& file);
    static FileReason notRegular() { return {0, {}, true}; }
};

// An error that reaches the learner: what failed, on which file and why. The core
// throws it; errorText (formats/errortext.h), where every such text is, words it for
// the learner.
class Error : public std::exception
{
public:
    enum class Kind {
        CannotOpen,        // a file cannot be opened for reading (path, reason)
        CannotCreate,      // a file cannot be created or replaced (path, reason)
        ReadFailed,        // reading stopped, or what was read is no text
        WriteFailed,       // writing stopped (a full disk, a file size limit)
        LineInsertFailed,  // the word book's document did not take lines whole
        CannotWrite,       // a settings file cannot be written (path, reason when known)
    };

    // path is kept absolute. errorNumber: the system's error behind it, when known (0
    // otherwise), so that what the learner is advised to do can follow the reason (a
    // full disk, a read-only file system), also where the text names none.
    explicit Error(Kind kind, const QString& path = {}, FileReason reason = {}, int errorNumber = 0);

    Kind kind() const noexcept { return m_kind; }
    const QString& path() const noexcept { return m_path; }
    const FileReason& reason() const noexcept { return m_reason; }
    int errorNumber() const noexcept { return m_errorNumber; }
    // The learner's text for it: errorText(*this).
    QString message() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_path;
    FileReason m_reason;
    int m_errorNumber = 0;
    QByteArray m_utf8;
};

// The words for errors live beside them, in one file of their own.
#include "formats/errortext.h"
