#pragma once

// Pipes, sockets and device nodes made in a test's folder, where a file is expected.
#include <QFile>
#include <QString>

#include <cstring>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace nonregular {

enum class Kind { Pipe, Socket, Device };

inline const char* nameOf(Kind kind)
{
    return kind == Kind::Pipe ? "pipe" : kind == Kind::Socket ? "socket" : "device";
}

// Every kind this process can make: a device node only as root.
inline std::vector<Kind> kindsToTest()
{
    std::vector<Kind> kinds{Kind::Pipe, Kind::Socket};
    if (::geteuid() == 0)
        kinds.push_back(Kind::Device);
    return kinds;
}

// A null device's number: writing to such a node would do no harm.
inline const dev_t nullDevice = makedev(1, 3);

// One node of kind at path (a socket bound and open for its lifetime).
class NonRegularFile
{
public:
    NonRegularFile(Kind kind, const QString& path) : m_kind(kind), m_native(QFile::encodeName(path))
    {
        if (kind == Kind::Pipe) {
            m_made = ::mkfifo(m_native.constData(), 0666) == 0;
        } else if (kind == Kind::Device) {
            m_made = ::mknod(m_native.constData(), S_IFCHR | 0666, nullDevice) == 0;
        } else {
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            m_made = m_socket >= 0 && size_t(m_native.size()) < sizeof(address.sun_path)
                && (std::memcpy(address.sun_path, m_native.constData(), size_t(m_native.size())),
                    ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        }
        struct stat status{};
        m_made = m_made && ::lstat(m_native.constData(), &status) == 0;
        m_inode = status.st_ino;
    }
    ~NonRegularFile()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    NonRegularFile(const NonRegularFile&) = delete;
    NonRegularFile& operator=(const NonRegularFile&) = delete;

    bool made() const { return m_made; }

    // Whether the node made is still there, untouched: the same inode of the same kind.
    bool isIntact() const
    {
        struct stat status{};
        if (::lstat(m_native.constData(), &status) != 0 || status.st_ino != m_inode)
            return false;
        switch (m_kind) {
        case Kind::Pipe:
            return S_ISFIFO(status.st_mode);
        case Kind::Socket:
            return S_ISSOCK(status.st_mode);
        case Kind::Device:
            return S_ISCHR(status.st_mode) && status.st_rdev == nullDevice;
        }
        return false;
    }

private:
    Kind m_kind;
    QByteArray m_native;
    int m_socket = -1;
    bool m_made = false;
    ino_t m_inode = 0;
};

} // namespace nonregular
