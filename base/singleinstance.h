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

    // The server name for the user and the data folder (a path below the user's runtime folder
    // where there is one, else a name of the system's temporary folder).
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
