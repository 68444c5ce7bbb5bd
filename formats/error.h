#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

class QFileDevice;

// An error that reaches the learner: its message is the text the error box shows.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The system's reason for a failed file operation, as file messages show it: in
// Japanese whatever the locale for the reasons the program meets (no permission, not
// found, a folder, read-only file system, disk full, file too large, ...), in the C
// library's Japanese wording; the system's own text for any other.
QString systemReason(int errorNumber);
// The same for the last error of file (the system error behind the text Qt gives).
QString systemReason(const QFileDevice& file);
// The reason for a pipe, socket or device where a file was expected.
QString notRegularFileReason();

// The text the error box shows for an exception: an Error's message, else a Japanese
// one; never the library's own English (such as "std::bad_alloc").
QString messageOf(const std::exception& error);
