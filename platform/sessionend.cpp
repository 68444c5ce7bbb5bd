/*
 * Turns the end signals into a Qt signal. A signal handler may do only async-signal-safe work, so
 * it sets a flag and writes one byte to a socket pair; the watcher's notifier sees the other end
 * become readable in the event loop and emits endRequested. The pair and the flag belong to the
 * whole process, and a byte written before the watcher exists waits in the socket.
 */
#include "platform/sessionend.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalSockets[2] = {-1, -1};  // [0] written by the signal handler, [1] read by the loop
const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};
volatile sig_atomic_t endSignalNoted = 0;

void noteSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    endSignalNoted = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}
}

void installEndRequestHandler()
{
    if (signalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    // A full socket already holds a pending request; the handler must never block.
    for (int socket : signalSockets)
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : endSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

bool endRequestedBySignal()
{
    return endSignalNoted != 0;
}

SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent)
{
    installEndRequestHandler();
    if (signalSockets[1] < 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        // One read takes up to 64 waiting bytes, so several signals in a row can lead to a single
        // report.
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], buffer, sizeof buffer);
        emit endRequested();
    });
}

SessionEndWatcher::~SessionEndWatcher()
{
    if (!m_notifier)
        return;
    // The default actions come back first, so that a later signal does not run the handler on
    // closed sockets.
    for (int signalNumber : endSignals)
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
    endSignalNoted = 0;
}

#else

void installEndRequestHandler() {}
bool endRequestedBySignal() { return false; }
SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent) {}
SessionEndWatcher::~SessionEndWatcher() = default;

#endif
