#include "formats/error.h"

#include <QFileDevice>
#include <QFileInfo>

FileReason FileReason::of(const QFileDevice& file)
{
    if (const int number = systemErrorNumber(file))
        return of(number);
    // A reason the program does not word: the system's own text, as Qt gives it.
    return {0, file.errorString(), false};
}

Error::Error(Kind kind, const QString& path, FileReason reason, int errorNumber)
    : m_kind(kind), m_path(path.isEmpty() ? path : QFileInfo(path).absoluteFilePath()),
      m_reason(std::move(reason)), m_errorNumber(errorNumber), m_utf8(errorText(*this).toUtf8())
{
}

QString Error::message() const
{
    return errorText(*this);
}
