#include "formats/profilefile.h"

#include "formats/atomicfile.h"
#include "formats/cp932.h"
#include "formats/error.h"
#include "formats/errortext.h"
#include "formats/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

namespace {

// One line of the file with the line end that followed it ("" for a last line
// without one), so that lines the program does not change are written back as read.
struct ProfileLine
{
    QByteArray text;
    QByteArray end;
};

std::vector<ProfileLine> splitLines(const QByteArray& data)
{
    std::vector<ProfileLine> lines;
    qsizetype start = 0;
    const qsizetype size = data.size();
    while (start < size) {
        qsizetype i = start;
        while (i < size && data[i] != '\r' && data[i] != '\n')
            ++i;
        qsizetype endLength = 0;
        if (i < size)
            endLength = (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        lines.push_back({data.mid(start, i - start), data.mid(i, endLength)});
        start = i + endLength;
    }
    return lines;
}

QByteArray trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Names match without regard to ASCII case only: bytes from 0x80 up are CP932 text
// (half-width katakana, two-byte characters) and are compared as they are.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// The section name of a line "[name]", or nullopt for any other line.
std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray text = trimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(']');
    const qsizetype end = close > 0 ? close : text.size();
    return trimmed(QByteArrayView(text).sliced(1, end - 1));
}

// The key name of a line "name=value" (a line without "=" names a key with no value),
// or nullopt for a section line, a comment or a blank line.
std::optional<QByteArray> keyName(const QByteArray& line)
{
    const QByteArray text = trimmed(line);
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('['))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    return trimmed(QByteArrayView(text).first(equals < 0 ? text.size() : equals));
}

QByteArray keyValue(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    QByteArray value = trimmed(QByteArrayView(line).sliced(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

// Where a section's lines are: its header, and the line after its last line.
struct SectionRange
{
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionRange findSection(const std::vector<ProfileLine>& lines, QByteArrayView section)
{
    const qsizetype count = qsizetype(lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const auto name = sectionName(lines[static_cast<std::size_t>(i)].text);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < count && !sectionName(lines[static_cast<std::size_t>(end)].text))
            ++end;
        return {i, end};
    }
    return {};
}

qsizetype findKey(const std::vector<ProfileLine>& lines, SectionRange range, QByteArrayView key)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto name = keyName(lines[static_cast<std::size_t>(i)].text);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

// The bytes of the file at path, bounded: nullopt when something other than a file is
// there (a pipe would block, a device like /dev/zero never end; a link counts as what
// it leads to), when it is larger than maxProfileFileSize, or when it cannot be read,
// with *why saying why; empty when nothing is there.
std::optional<QByteArray> readBoundedFile(const QString& path, FileReason* why = nullptr)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QByteArray();
    QFile file(path);
    FileReason reason;
    if (!openRegularFile(file, QIODevice::ReadOnly, &reason)) {
        // A link that leads nowhere holds no settings yet.
        if (reason.errorNumber == ENOENT)
            return QByteArray();
        if (why)
            *why = reason;
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew since it was looked at.
    QByteArray data = file.read(maxProfileFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = FileReason::of(file);
        return std::nullopt;
    }
    if (data.size() > maxProfileFileSize) {
        if (why)
            *why = FileReason::of(EFBIG);
        return std::nullopt;
    }
    return data;
}

// The file's bytes for reading a value: a file that cannot be read holds no settings.
QByteArray readFile(const QString& path)
{
    return readBoundedFile(path).value_or(QByteArray());
}

// The line end the file uses: that of its first line, CR LF for a file without one.
QByteArray lineEndOf(const std::vector<ProfileLine>& lines)
{
    for (const ProfileLine& line : lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\r\n");
}

// Judged by the file's permission bits alone (not by access(), which lets root write
// anything): a file without any write bit is read-only for everyone, root included.
bool hasWritePermission(const QFileInfo& info)
{
    return info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

} // namespace

ProfileFile::ProfileFile(QString path)
    : m_path(std::move(path))
{
}

const QByteArray& ProfileFile::bytes() const
{
    if (!m_bytes)
        m_bytes = readFile(m_path);
    return *m_bytes;
}

QString ProfileFile::readString(const QString& section, const QString& key) const
{
    const std::vector<ProfileLine> lines = splitLines(bytes());
    const SectionRange range = findSection(lines, Cp932::encode(section));
    if (range.header < 0)
        return {};
    const qsizetype index = findKey(lines, range, Cp932::encode(key));
    if (index < 0)
        return {};
    return Cp932::decode(keyValue(lines[static_cast<std::size_t>(index)].text));
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return parseProfileInteger(readString(section, key)).value_or(defaultValue);
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeStrings({{section, key, value}});
}

void ProfileFile::writeStrings(const std::vector<ProfileValue>& values)
{
    const QFileInfo info(m_path);
    const auto failure = [&info](FileReason reason) {
        const int number = reason.errorNumber;
        return Error(Error::Kind::CannotWrite, info.absoluteFilePath(), std::move(reason), number);
    };
    if (info.isDir())
        throw failure(FileReason::of(EISDIR));
    // The file is replaced by a new one, which would succeed even over a file the
    // learner made read-only; such a file must stay as it is.
    if (info.exists() && !hasWritePermission(info))
        throw failure(FileReason::of(EACCES));

    // A file that is there but cannot be read (a pipe, socket or device, or one too
    // large) is not replaced: a rewrite would lose its lines, and the rename would put
    // a file in place of a device node that a link leads to.
    m_bytes.reset();
    FileReason unread;
    const std::optional<QByteArray> before = readBoundedFile(m_path, &unread);
    if (!before)
        throw failure(unread);
    std::vector<ProfileLine> lines = splitLines(*before);
    const QByteArray lineEnd = lineEndOf(lines);

    auto endLastLine = [&lines, &lineEnd](qsizetype index) {
        if (index >= 0 && lines[static_cast<std::size_t>(index)].end.isEmpty())
            lines[static_cast<std::size_t>(index)].end = lineEnd;
    };

    // Each key is set in turn on the lines as the one before left them, exactly as
    // writing them one by one would, and the file is then replaced once.
    for (const ProfileValue& entry : values) {
        const QByteArray sectionBytes = Cp932::encode(entry.section);
        const QByteArray keyBytes = Cp932::encode(entry.key);
        const ProfileLine keyLine{keyBytes + '=' + Cp932::encode(entry.value), lineEnd};

        const SectionRange range = findSection(lines, sectionBytes);
        if (range.header < 0) {
            endLastLine(qsizetype(lines.size()) - 1);
            lines.push_back({'[' + sectionBytes + ']', lineEnd});
            lines.push_back(keyLine);
        } else if (const qsizetype index = findKey(lines, range, keyBytes); index >= 0) {
            lines[static_cast<std::size_t>(index)] = keyLine;
        } else {
            // After the section's last non-blank line, so that blank lines separating it
            // from the next section stay between them.
            qsizetype last = range.end - 1;
            while (last > range.header && trimmed(lines[static_cast<std::size_t>(last)].text).isEmpty())
                --last;
            endLastLine(last);
            lines.insert(lines.begin() + last + 1, keyLine);
        }
    }

    QByteArray data;
    for (const ProfileLine& line : lines)
        data += line.text + line.end;

    AtomicFile file(m_path);
    if (!file.open())
        throw failure(FileReason::of(file.file()));
    if (file.file().write(data) != data.size() || !file.file().flush()) {
        // A write cut short (a full disk, a file size limit) leaves no reason behind:
        // writing on, into the file that is thrown away anyway, gives it.
        if (systemErrorNumber(file.file()) == 0) {
            file.file().write("\n", 1);
            file.file().flush();
        }
        throw failure(FileReason::of(file.file()));
    }
    if (!file.commit())
        throw failure(FileReason::of(file.errorNumber()));
    m_bytes = std::move(data);
}

void ProfileFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

std::optional<int> parseProfileInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    const QStringView rest = text.sliced(i);
    qsizetype prefix = 0;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        prefix = 1;
    else if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        prefix = 2;

    if (prefix > 0) {
        const QStringView digits = rest.sliced(prefix);
        if (digits.isEmpty())
            return std::nullopt;
        quint32 pattern = 0;
        int significant = 0;
        for (QChar c : digits) {
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c.unicode() - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c.unicode() - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c.unicode() - u'A' + 10;
            else
                return std::nullopt;
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            pattern = pattern << 4 | quint32(digit);
        }
        if (negative)
            pattern = 0u - pattern;
        return int(pattern);
    }

    if (rest.isEmpty())
        return std::nullopt;
    qint64 magnitude = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return int(value);
}
