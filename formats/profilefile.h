#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// An INI file read and written by the rules of the Windows profile functions.
// The file is bytes in code page 932; lines end with CR LF, LF or CR. Reading:
// section and key names match without regard to ASCII case, spaces and tabs around
// names and values are ignored, one pair of quotes around a value is removed, the
// first of duplicate sections or keys wins, a line starting with ';' is a comment.
// Writing one key keeps every other line byte for byte. An object reads the file at its
// first read and keeps those bytes for the reads after (reading a few keys reads the
// file once); a write reads the file anew and leaves what it wrote for the next read.
// Only a file is read (a link counts as what it leads to), and
// only up to maxProfileFileSize: a pipe, socket or device, or a larger file, reads as
// no file and is never written.
inline constexpr qint64 maxProfileFileSize = 1024 * 1024;

// One key's new value.
struct ProfileValue
{
    QString section;
    QString key;
    QString value;
};

class ProfileFile
{
public:
    explicit ProfileFile(QString path);
    const QString& path() const { return m_path; }

    // The value of section/key ("" when the file, section or key is missing).
    QString readString(const QString& section, const QString& key) const;
    // The value parsed by parseProfileInteger, or defaultValue.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Sets one key: replaces its line in place, else appends it at the end of its
    // section, else appends the section at the end of the file; writes "key=value"
    // with the line end the file uses (that of its first line; CR LF for a new file).
    // The file is replaced atomically; a link stays and the file it leads to is
    // replaced. A file without any write permission bit counts as read-only. Throws
    // Error("<full path> に書き込めません"), also when a pipe, socket or device is there
    // (or where a link leads), or a file larger than maxProfileFileSize, either of which
    // then stays as it is.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    // Sets the keys in this order, each by the rule of writeString on the lines the one
    // before left, and replaces the file once: the same bytes as writing them one by
    // one, but a failure or a kill leaves only the old file or the new one, never a
    // file with some of the keys. Throws as writeString, the file then as it was.
    void writeStrings(const std::vector<ProfileValue>& values);

private:
    const QByteArray& bytes() const;

    QString m_path;
    mutable std::optional<QByteArray> m_bytes;
};

// Decimal (-2147483648..2147483647) or hexadecimal ("$", "x", "X", "0x", "0X";
// at most 8 significant digits as a 32-bit pattern) after optional leading spaces
// and sign; std::nullopt for anything else.
std::optional<int> parseProfileInteger(QStringView text);
