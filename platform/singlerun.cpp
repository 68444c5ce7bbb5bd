#include "platform/singlerun.h"

#include "platform/messagebox.h"
#include "platform/programidentity.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {
const QByteArray comeToFront = "front\n";
const QByteArray cameToFront = "ok\n";
const QByteArray whereIsYourWindow = "where\n";
// How long a later run waits between tries while the running one is not listening yet.
constexpr int retryPauseMs = 50;

// The user's runtime folder, which only the user may enter; empty when there is none.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// The request line of a later run, answered with one line.
QByteArray askRun(const QString& serverPath, const QByteArray& request, int timeoutMs)
{
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return {};
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return {};
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return socket.readLine();
}

// A window's place as a line, "x y\n", and back.
QByteArray placeLine(QPoint place)
{
    return QByteArray::number(place.x()) + ' ' + QByteArray::number(place.y()) + '\n';
}

std::optional<QPoint> placeOf(const QByteArray& line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 2)
        return std::nullopt;
    bool xRead = false;
    bool yRead = false;
    const QPoint place(words[0].toInt(&xRead), words[1].toInt(&yRead));
    if (!xRead || !yRead)
        return std::nullopt;
    return place;
}

// The name of the claim and the socket of the run on the word book at wordBookPath.
QString runName(const QString& wordBookPath)
{
    const QByteArray key = SingleRun::resolvedPath(wordBookPath).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("mimi-%1").arg(QString::fromLatin1(digest));
}
}

SingleRun::SingleRun(const QString& wordBookPath, int answerTimeoutMs, QObject* parent)
    : QObject(parent), m_wordBookPath(wordBookPath), m_serverPath(serverPath(wordBookPath)),
      m_answerTimeoutMs(answerTimeoutMs)
{
    const QString folder = runtimeFolder();
    if (!folder.isEmpty())
        m_lockPath = QDir(folder).filePath(runName(wordBookPath) + QStringLiteral(".lock"));
}

SingleRun::~SingleRun() = default;

QString SingleRun::resolvedPath(const QString& path)
{
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A word book not written yet: where its links lead (a bounded number of them, as
    // the system follows), in its folder resolved.
    for (int links = 0; links < 40 && info.isSymLink(); ++links)
        info = QFileInfo(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

QString SingleRun::serverPath(const QString& wordBookPath)
{
#ifdef Q_OS_UNIX
    // A socket in the runtime folder, out of other users' reach.
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(runName(wordBookPath) + QStringLiteral(".socket"));
#else
    return runName(wordBookPath);
#endif
}

SingleRun::Outcome SingleRun::claim()
{
    if (m_lock || m_lockPath.isEmpty() || m_serverPath.isEmpty())
        return Outcome::First;
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    lock->setStaleLockTime(0);  // stale only when the run that holds it is gone

    const QDeadlineTimer deadline(m_answerTimeoutMs);
    for (;;) {
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            listen();
            return Outcome::First;
        }
        // No lock can be made here at all: runs cannot tell each other apart, and each
        // goes on as if it were the only one.
        if (lock->error() != QLockFile::LockFailedError)
            return Outcome::First;
        if (askToComeToFront(int(deadline.remainingTime())))
            return Outcome::HandedOver;
        // Not listening yet (still starting), or no longer (ending): the lock is taken
        // over once that run is gone.
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        QThread::msleep(retryPauseMs);
    }
}

bool SingleRun::askToComeToFront(int timeoutMs)
{
    return askRun(m_serverPath, comeToFront, timeoutMs) == cameToFront;
}

QList<QPoint> SingleRun::otherWindowPlaces(int timeoutMs) const
{
    QList<QPoint> places;
#ifdef Q_OS_UNIX
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return places;
    // Every run listens on a socket of its own there; one left by a run that died
    // refuses the connection at once.
    const QDir runtime(folder);
    const QStringList sockets =
        runtime.entryList({QStringLiteral("mimi-*.socket")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : sockets) {
        const QString path = runtime.filePath(name);
        if (path == m_serverPath)
            continue;
        if (const std::optional<QPoint> place = placeOf(askRun(path, whereIsYourWindow, timeoutMs)))
            places << *place;
    }
#else
    Q_UNUSED(timeoutMs);
#endif
    return places;
}

void SingleRun::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a run that died (its lock was stale) is in the way.
    QLocalServer::removeServer(m_serverPath);
    // Should listening fail, a later run finds no one to answer and says so.
    if (!m_server->listen(m_serverPath))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                const QByteArray request = socket->readLine();
                if (request == comeToFront) {
                    emit activationRequested();
                    socket->write(cameToFront);
                    socket->flush();
                } else if (request == whereIsYourWindow && m_windowPlace) {
                    if (const std::optional<QPoint> place = m_windowPlace()) {
                        socket->write(placeLine(*place));
                        socket->flush();
                    }
                }
                socket->disconnectFromServer();
            });
        }
    });
}

void SingleRun::stopAnswering()
{
    if (m_server)
        m_server->close();
}

std::optional<int> SingleRun::claimOrGiveWay()
{
    switch (claim()) {
    case Outcome::First:
        return std::nullopt;
    case Outcome::HandedOver:
        return 0;
    case Outcome::NoAnswer:
        break;
    }
    const QString text = QStringLiteral("この単語帳はすでに起動しているミミズク帳が使っていますが、応答がありません。\n")
        + QDir::toNativeSeparators(resolvedPath(m_wordBookPath));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    showMessageBox(nullptr, programTitle, text, QMessageBox::Warning);
    return 1;
}
