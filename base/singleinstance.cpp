#include "base/singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifndef Q_OS_WIN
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

QString userKey()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    return QString::number(::getuid());
#endif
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
#ifndef Q_OS_WIN
    // The runtime folder is the user's own (mode 0700): nobody else can take the name there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        const QString path = runtime + QLatin1Char('/') + base;
        if (path.toLocal8Bit().size() <= maxSocketPathLength)
            return path;
    }
#endif
    return base;
}

SingleInstance::Outcome SingleInstance::forward(const QStringList &paths, int timeoutMs)
{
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(requestTimeoutMs, socket, &QLocalSocket::abort);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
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
    socket->putChar(char(acceptedAnswer));
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT pathsReceived(paths);
}
