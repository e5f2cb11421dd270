#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running program per user and data folder. A start first offers its paths to a running
// program over a local socket (forward); when none answers it becomes the running program itself
// (listen) and receives the paths of later starts (pathsReceived).
//
// The check and the listening are one step for other starts: a lock file, taken by forward and
// released by listen (or the destructor), makes a second start wait until the first listens, so
// two starts at the same moment never both become the running program. A socket left by a
// program that crashed is removed when nobody answers on it.
//
// A request that is not this program's, another user's, larger than a few MiB or naming a
// relative path is dropped unanswered and logged.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Outcome {
        Forwarded, // a running program took the paths: this start should exit
        NoAnswer, // one is running but did not take them in time
        First, // none is running: this start goes on and calls listen
    };

    // The server name for the user and the data folder: a path in the user's runtime folder, or
    // without one in a folder of the temporary folder made for the user alone; either is used
    // only when it is the user's and closed to everyone else. Empty when neither is (this start
    // then runs alone: forward answers First and listen fails).
    //
    // Both ends check who is at the other: the running program drops a connection of another
    // user, and a start hands its paths to no program of another user. The running program
    // takes only absolute paths, so a start resolves its relative ones before it sends them.
    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString serverNameFor(const QString &dataDir);
    QString serverName() const { return name; }

    // Offers the paths to the running program and waits up to timeoutMs for its answer.
    Outcome forward(const QStringList &paths, int timeoutMs = 10000);
    // Starts receiving later starts' paths; false when the name cannot be listened on (this start
    // then simply runs alone).
    bool listen();

Q_SIGNALS:
    // Paths a later start handed over (possibly none: that start only wants the window raised).
    void pathsReceived(const QStringList &paths);

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);

    QString name;
    std::unique_ptr<QLockFile> startLock;
    QLocalServer *server = nullptr;
};
