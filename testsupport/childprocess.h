#pragma once

// What a test cannot do to its own process (a file size limit, acting as another
// user) it does in a forked child that reports through its exit code.
#include <QString>
#include <functional>

#include <csignal>
#include <sys/resource.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

namespace childprocess {

// Exit codes of a child that checks an error message.
enum Outcome : int { expectedMessage = 0, noError = 2, otherMessage = 3, noOtherUser = 4 };

inline int outcomeOf(const QString& message, const QString& expected)
{
    return message == expected ? expectedMessage : message.isEmpty() ? noError : otherMessage;
}

// Runs body in a forked child and gives its exit code, or -1 when the child could not
// be started or did not exit normally.
inline int exitCodeOf(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(body());
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The same with files limited to bytes: a write past the limit fails with EFBIG, as
// one on a full disk fails.
inline int exitCodeWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body)
{
    return exitCodeOf([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return body();
    });
}

// The same as the user nobody when the test runs as root (who may read and write
// anything); gives noOtherUser when the user cannot be changed.
inline int exitCodeAsOrdinaryUser(const std::function<int()>& body)
{
    return exitCodeOf([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return int(noOtherUser);
        return body();
    });
}

#ifdef __linux__
// The same with a file system of its own mounted on folder (a tmpfs of sizeBytes, in
// a mount namespace of the child's, which nobody else sees): a full disk or, once
// made read-only by readOnly(), a read-only file system. Gives noMountNamespace when
// the child may not make one (no privilege for it).
enum : int { noMountNamespace = 5 };
inline int exitCodeWithFileSystemOn(const QString& folder, qint64 sizeBytes, const std::function<int()>& body)
{
    return exitCodeOf([&] {
        const QByteArray path = folder.toLocal8Bit();
        const QByteArray options = "size=" + QByteArray::number(sizeBytes);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0)
            return int(noMountNamespace);
        return body();
    });
}
// Makes the file system mounted on folder (exitCodeWithFileSystemOn) read-only.
inline bool makeReadOnly(const QString& folder)
{
    return ::mount(nullptr, folder.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
#endif

inline const char* const outcomeLegend = "-1: child failed, 2: no error, 3: another message, 4: could not change user, 5: no mount namespace";

} // namespace childprocess
