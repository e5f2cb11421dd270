#include "base/singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The first bytes of a request and of its answer; a peer that is not this program is refused.
constexpr quint32 requestMagic = 0x504c5631; // "PLV1"
constexpr quint8 acceptedAnswer = 1;
// A socket file name must fit into sockaddr_un (108 bytes with the terminator on Linux).
constexpr int maxSocketPathLength = 100;
// How long a start waits for the one before it to start listening.
constexpr int startLockWaitMs = 15000;
// How long a peer may take to send its request before the running program drops it.
constexpr int requestTimeoutMs = 5000;
// A larger request is dropped before it is read; the longest command line a system takes is
// a few MiB.
constexpr qint64 maxRequestBytes = 16 * 1024 * 1024;
constexpr quint32 maxRequestPaths = 1000000;

QString userKey()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    return QString::number(::getuid());
#endif
}

#ifndef Q_OS_WIN
// A folder only this user can enter: a folder itself (not a link to one), the user's, and closed
// to the group and to others. Anyone who can enter the socket's folder can listen there first
// and receive the paths of every start.
bool isPrivateFolder(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

bool fitsSocketAddress(const QString &path)
{
    return QFile::encodeName(path).size() <= maxSocketPathLength;
}

// The socket's path in the user's runtime folder, else in a folder of the temporary folder made
// for the user alone; empty when neither passes the check (a folder of that name that someone
// else made, or opened to others).
QString privateSocketPath(const QString &base)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString inRuntime = runtime + QLatin1Char('/') + base;
    if (!runtime.isEmpty() && !isPrivateFolder(runtime))
        qWarning() << "the runtime folder" << runtime << "is not the user's alone";
    else if (!runtime.isEmpty() && fitsSocketAddress(inRuntime))
        return inRuntime;
    const QString own = QDir::tempPath() + QStringLiteral("/parlevo-") + userKey();
    // Fails on anything already there, a link included, which must then pass the check itself.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (!isPrivateFolder(own)) {
        qWarning() << own << "is not the user's alone; this start runs without the others";
        return QString();
    }
    const QString inOwn = own + QLatin1Char('/') + base;
    return fitsSocketAddress(inOwn) ? inOwn : QString();
}
#endif

// Whether the process at the other end of a connected socket runs as this user; the running
// program and a second start each check the other before reading or handing over paths.
bool peerIsThisUser(const QLocalSocket &socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(
               int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length)
        == 0
        && credentials.uid == ::getuid();
#else
    // Windows' pipe is opened for this user alone (UserAccessOption).
    Q_UNUSED(socket);
    return true;
#endif
}

// Paths that a running program may take: absolute ones only. A relative one would be read
// against the running program's own folder, not the one it was typed in.
bool allAbsolute(const QStringList &paths)
{
    return std::all_of(paths.cbegin(), paths.cend(),
        [](const QString &path) { return QDir::isAbsolutePath(path) && !path.contains(QChar(0)); });
}

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , name(serverNameFor(dataDir))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString &dataDir)
{
    const QString canonical = QDir(dataDir).canonicalPath();
    const QByteArray key = (userKey() + QLatin1Char('\n')
        + (canonical.isEmpty() ? QDir::cleanPath(QDir(dataDir).absolutePath()) : canonical))
                               .toUtf8();
    const QString base = QStringLiteral("parlevo-")
        + QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_WIN
    return base;
#else
    return privateSocketPath(base);
#endif
}

SingleInstance::Outcome SingleInstance::forward(const QStringList &paths, int timeoutMs)
{
    if (name.isEmpty())
        return Outcome::First;
    const QString lockPath
        = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    startLock = std::make_unique<QLockFile>(lockPath + QStringLiteral(".lock"));
    // A lock left by a process that is gone is taken over; one that cannot be had in time
    // (a start hanging before it listens) does not keep this start from running.
    startLock->setStaleLockTime(0);
    if (!startLock->tryLock(startLockWaitMs))
        startLock.reset();

    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return Outcome::First;
    if (!peerIsThisUser(socket)) {
        qWarning() << "the program listening on" << name
                   << "runs as another user; the paths are not handed over";
        return Outcome::First;
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << requestMagic << paths;
    socket.write(request);
    socket.flush();
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return Outcome::NoAnswer;
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    return quint8(answer) == acceptedAnswer ? Outcome::Forwarded : Outcome::NoAnswer;
}

bool SingleInstance::listen()
{
    if (name.isEmpty()) {
        startLock.reset();
        return false;
    }
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    bool listening = server->listen(name);
    if (!listening && server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on the name (forward found no running program), so what is left there
        // is the socket of a program that crashed.
        QLocalServer::removeServer(name);
        listening = server->listen(name);
    }
    startLock.reset();
    return listening;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            qWarning() << "refused a connection of another user on" << name;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(requestTimeoutMs, socket, &QLocalSocket::abort);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > maxRequestBytes) {
        qWarning() << "refused a request larger than" << maxRequestBytes << "bytes";
        socket->abort();
        return;
    }
    // The count is checked before the list is read: the stream reserves room for all it claims.
    QDataStream peeked(socket->peek(8));
    quint32 peekedMagic = 0;
    quint32 count = 0;
    peeked >> peekedMagic >> count;
    if (peeked.status() == QDataStream::Ok && count > maxRequestPaths) {
        qWarning() << "refused a request of" << count << "paths";
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 magic = 0;
    QStringList paths;
    in >> magic;
    if (in.status() == QDataStream::Ok && magic != requestMagic) {
        socket->abort();
        return;
    }
    in >> paths;
    if (!in.commitTransaction())
        return; // the rest has not arrived yet
    if (!allAbsolute(paths)) {
        qWarning() << "refused a request with a path that is not absolute";
        socket->abort();
        return;
    }
    socket->putChar(char(acceptedAnswer));
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT pathsReceived(paths);
}
