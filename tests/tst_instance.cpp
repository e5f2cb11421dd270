// The command line and the one running program per user and data folder, on real processes of
// the built program: what they print, their exit status, and the hand-over to a running program.
#include "app/application.h"
#include "base/singleinstance.h"
#include "mainwindow/mainwindow.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int savedArgc = 0;
char **savedArgv = nullptr;

QString programPath()
{
    return QStringLiteral(PARLEVO_BUILD_DIR "/parlevo");
}

void writeFile(const QString &path, const QByteArray &content = QByteArray("x"))
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Leaves a socket file that nobody listens on, as a program that crashed does.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

// The user a test plays the other user with; only root can become it.
constexpr uid_t otherUser = 65534;

sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return address;
}

// A request as a start sends it.
QByteArray request(const QStringList &paths)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x504c5631) << paths;
    return bytes;
}

// A child process's result, a byte it writes to a pipe before it exits; waited for without
// blocking the event loop (the program's own process handling may reap the child first).
class ChildResult
{
public:
    ChildResult() { QVERIFY(::pipe(fds) == 0); }
    ~ChildResult()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void signal(int value)
    {
        const char byte = char(value);
        (void)!::write(fds[1], &byte, 1);
    }
    [[noreturn]] void report(int value)
    {
        signal(value);
        ::_exit(0);
    }
    bool arrived() const
    {
        pollfd readable{ fds[0], POLLIN, 0 };
        return ::poll(&readable, 1, 0) == 1;
    }
    // The next byte (wait for arrived first), or -1.
    int take()
    {
        char byte = 0;
        return ::read(fds[0], &byte, 1) == 1 ? int(byte) : -1;
    }

private:
    int fds[2] = { -1, -1 };
};

// In a child process as the other user: listens on path, reports 1 once it listens, then the
// number of bytes a peer sent before it closed (at most 100), or 200 when it cannot listen.
[[noreturn]] void serveAsOtherUser(const QString &path, ChildResult &result)
{
    const sockaddr_un address = socketAddress(path);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Bound as root in the root's folder, listening as the other user: the peer's credentials
    // are those of the listening process.
    if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address)
        || ::setgid(otherUser) || ::setuid(otherUser) || ::listen(server, 1))
        result.report(200);
    result.signal(1);
    const int peer = ::accept(server, nullptr, nullptr);
    int received = 0;
    char buffer[256];
    for (ssize_t n; peer >= 0 && (n = ::read(peer, buffer, sizeof buffer)) > 0;)
        received += int(n);
    result.report(std::min(received, 100));
}

// In a child process as the other user: sends bytes to path and reports 0 when the server
// closed without an answer, 1 when it answered, 2 when it could not connect.
[[noreturn]] void requestAsOtherUser(
    const QString &path, const QByteArray &bytes, ChildResult &result)
{
    const sockaddr_un address = socketAddress(path);
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (peer < 0 || ::setgid(otherUser) || ::setuid(otherUser)
        || ::connect(peer, reinterpret_cast<const sockaddr *>(&address), sizeof address))
        result.report(2);
    (void)!::write(peer, bytes.constData(), size_t(bytes.size()));
    char answer = 0;
    result.report(::read(peer, &answer, 1) == 1 ? 1 : 0);
}

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void printsAndExits_data();
    void printsAndExits();
    void forwardsArguments_data();
    void forwardsArguments();
    void runningProgramAddsPaths();
    void socketFolderIsTheUsersAlone_data();
    void socketFolderIsTheUsersAlone();
    void onlyAbsolutePathsAreTaken_data();
    void onlyAbsolutePathsAreTaken();
    void noPathsForAnotherUsersProgram();
    void anotherUsersStartIsRefused();

private:
    QProcessEnvironment childEnvironment() const;
    QString dataDir() const { return dataHome + u"/Wendrix/Parlevo"_s; }

    std::unique_ptr<QTemporaryDir> work;
    QString dataHome;
    QString startDir;
    // Where the socket goes in this test: the runtime folder is unset, the temporary one is here.
    QString tempDir;
    QByteArray savedRuntimeDir;
    QByteArray savedTempDir;
};

void TestInstance::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    startDir = QDir::currentPath();
    QVERIFY2(QFileInfo::exists(programPath()), "build the program first");
}

void TestInstance::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    // The per-user folder the program in this process finds in test mode; the child processes
    // are pointed at the same one.
    dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(QDir(dataHome + u"/Wendrix"_s).removeRecursively());
    // The program's own starts find the same folders through the environment.
    savedRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    savedTempDir = qgetenv("TMPDIR");
    tempDir = work->path() + u"/tmp"_s;
    QVERIFY(QDir().mkpath(tempDir));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tempDir));
}

void TestInstance::cleanup()
{
    for (const auto &[name, value] :
        { std::pair{ "XDG_RUNTIME_DIR", savedRuntimeDir }, std::pair{ "TMPDIR", savedTempDir } }) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QDir::setCurrent(startDir);
    QVERIFY(QDir(dataHome + u"/Wendrix"_s).removeRecursively());
}

QProcessEnvironment TestInstance::childEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, dataHome);
    return environment;
}

void TestInstance::printsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("language");

    QTest::newRow("help") << QStringList{ u"--help"_s } << 0 << u"Usage: "_s << QString()
                          << QString();
    QTest::newRow("help with files")
        << QStringList{ u"a.txt"_s, u"-h"_s } << 0 << u"Usage: "_s << QString() << QString();
    QTest::newRow("help-all") << QStringList{ u"--help-all"_s } << 0 << u"Usage: "_s << QString()
                              << QString();
    QTest::newRow("help in German")
        << QStringList{ u"--help"_s } << 0 << u"Aufruf: "_s << QString() << u"de_AT.UTF-8"_s;
    QTest::newRow("version") << QStringList{ u"--version"_s } << 0 << u"Parlevo 1.2.0.5\n"_s
                             << QString() << QString();
    QTest::newRow("Qt option before version")
        << QStringList{ u"-platform"_s, u"offscreen"_s, u"-v"_s } << 0 << u"Parlevo 1.2.0.5\n"_s
        << QString() << QString();
    QTest::newRow("unknown option") << QStringList{ u"--frobnicate"_s } << 2 << QString()
                                    << u"Unknown option 'frobnicate'."_s << QString();
}

void TestInstance::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, language);

    // No display at all: these answers must not need one.
    QProcessEnvironment environment = childEnvironment();
    for (const QString &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s,
             u"LANGUAGE"_s, u"LC_MESSAGES"_s, u"LC_ALL"_s })
        environment.remove(name);
    environment.insert(u"LANG"_s, language.isEmpty() ? u"C.UTF-8"_s : language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(programPath(), arguments);
    QVERIFY(process.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (!language.isEmpty())
        QVERIFY2(stdOut.contains(u"Benennt viele Dateien auf einmal um."_s), qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
        QVERIFY2(stdErr.contains(u"Usage: "_s), qPrintable(stdErr));
    }
    // No first start, no settings, not even the data folder.
    QVERIFY(!QFileInfo::exists(dataHome + u"/Wendrix"_s));
}

void TestInstance::forwardsArguments_data()
{
    QTest::addColumn<bool>("staleSocket");
    QTest::newRow("running program") << false;
    QTest::newRow("after a crashed program's socket") << true;
}

// This process plays the running program; a real second start hands its arguments over.
void TestInstance::forwardsArguments()
{
    QFETCH(bool, staleSocket);

    QCoreApplication app(savedArgc, savedArgv);
    QVERIFY(QDir().mkpath(dataDir()));
    SingleInstance running(dataDir());
    if (staleSocket)
        QVERIFY(makeStaleSocket(running.serverName()));
    QCOMPARE(running.forward({}, 2000), SingleInstance::Outcome::First);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::pathsReceived);

    const QString folder = work->path() + u"/photos"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/IMG 1.jpg"_s);
    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.setWorkingDirectory(folder);
    second.start(programPath(),
        { u"IMG 1.jpg"_s, folder, u"../missing.txt"_s,
            QUrl::fromLocalFile(folder + u"/IMG 1.jpg"_s).toString() });
    QVERIFY(received.wait(20000));
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());

    const QStringList expected{ folder + u"/IMG 1.jpg"_s, folder, work->path() + u"/missing.txt"_s,
        folder + u"/IMG 1.jpg"_s };
    QCOMPARE(received.constFirst().constFirst().toStringList(), expected);
    // The second start read no settings and wrote none.
    QVERIFY(!QFileInfo::exists(dataDir() + u"/config"_s));
}

// The whole way in this process's Application: the command line's paths after start-up, and a
// real second start's paths added to the list, which stays one list.
void TestInstance::runningProgramAddsPaths()
{
    QVERIFY(QDir().mkpath(dataDir() + u"/config"_s));
    writeFile(dataDir() + u"/config/global.xml"_s,
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings><Misc>"
        "<IsFirstStart>false</IsFirstStart><DisableSplashScreen>true</DisableSplashScreen>"
        "</Misc></Settings>\n");
    const QString folder = work->path() + u"/later"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(work->path() + u"/first.txt"_s);
    writeFile(folder + u"/a.txt"_s);
    writeFile(folder + u"/b.txt"_s);

    auto app = std::make_unique<Application>(savedArgc, savedArgv);
    Application::setIdentity();
    auto *instance = new SingleInstance(dataDir());
    QCOMPARE(instance->forward({}, 2000), SingleInstance::Outcome::First);
    app->setStartPaths({ work->path() + u"/first.txt"_s });
    app->setSingleInstance(instance);
    app->init();
    auto *list = app->window()->findChild<QListWidget *>(u"listWidgetFiles"_s);
    QVERIFY(list);
    QTRY_COMPARE(list->count(), 1);

    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.start(programPath(), { folder });
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(app->window()->isVisible());
    app.reset();
}

void TestInstance::socketFolderIsTheUsersAlone_data()
{
    QTest::addColumn<int>("runtimeMode"); // -1: none, -2: a link to a folder of mode 0700
    QTest::addColumn<int>("ownMode"); // of the temporary folder's one, -1: not there yet
    QTest::addColumn<bool>("ownIsOthers"); // the temporary folder's one is the other user's
    QTest::addColumn<QString>("expected"); // "runtime", "own" or "" (runs alone)

    QTest::newRow("private runtime folder") << 0700 << -1 << false << u"runtime"_s;
    QTest::newRow("no runtime folder") << -1 << -1 << false << u"own"_s;
    QTest::newRow("runtime folder open to others") << 0755 << -1 << false << u"own"_s;
    QTest::newRow("runtime folder a link") << -2 << -1 << false << u"own"_s;
    QTest::newRow("own folder kept from before") << -1 << 0700 << false << u"own"_s;
    QTest::newRow("own folder opened to others") << -1 << 0777 << false << QString();
    QTest::newRow("own folder made by another user") << -1 << 0700 << true << QString();
}

void TestInstance::socketFolderIsTheUsersAlone()
{
    QFETCH(int, runtimeMode);
    QFETCH(int, ownMode);
    QFETCH(bool, ownIsOthers);
    QFETCH(QString, expected);
    if (ownIsOthers && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");

    const QString runtime = work->path() + u"/runtime"_s;
    QVERIFY(QDir().mkpath(runtime));
    if (runtimeMode != -1)
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(),
                     mode_t(runtimeMode == -2 ? 0700 : runtimeMode)),
            0);
    if (runtimeMode == -2) {
        QVERIFY(QFile::link(runtime, runtime + u"-link"_s));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime + u"-link"_s));
    } else if (runtimeMode != -1) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    const QString own = tempDir + u"/parlevo-"_s + QString::number(::getuid());
    if (ownMode != -1) {
        QVERIFY(QDir().mkpath(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), mode_t(ownMode)), 0);
        if (ownIsOthers)
            QCOMPARE(::chown(QFile::encodeName(own).constData(), otherUser, otherUser), 0);
    }
    // A folder passed over is logged.
    if (runtimeMode == 0755 || runtimeMode == -2)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^the runtime folder"_s));
    if (expected.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"is not the user's alone"_s));

    QCoreApplication app(savedArgc, savedArgv);
    SingleInstance instance(dataDir());
    const QString folder = QFileInfo(instance.serverName()).path();
    if (expected == u"runtime"_s) {
        QCOMPARE(folder, runtime);
    } else if (expected == u"own"_s) {
        QCOMPARE(folder, own);
        QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
    } else {
        // Alone: it neither hands over nor listens, and the folder is left as it was.
        QCOMPARE(instance.serverName(), QString());
        QCOMPARE(instance.forward({ u"/a"_s }, 2000), SingleInstance::Outcome::First);
        QVERIFY(!instance.listen());
        QVERIFY(QDir(own).isEmpty());
    }
}

void TestInstance::onlyAbsolutePathsAreTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");

    QTest::newRow("absolute") << request({ u"/photos/a.jpg"_s, u"/photos"_s }) << true;
    QTest::newRow("none, to raise the window") << request({}) << true;
    QTest::newRow("relative") << request({ u"a.jpg"_s }) << false;
    QTest::newRow("one relative among absolute")
        << request({ u"/photos/a.jpg"_s, u"../config/global.xml"_s }) << false;
    QTest::newRow("empty") << request({ QString() }) << false;
    QByteArray claimed;
    QDataStream out(&claimed, QIODevice::WriteOnly);
    out << quint32(0x504c5631) << quint32(0xfffffff0);
    QTest::newRow("four billion paths claimed") << claimed << false;
}

// A raw peer of this user sends the request: only absolute paths are taken, anything else is
// dropped unanswered.
void TestInstance::onlyAbsolutePathsAreTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QCoreApplication app(savedArgc, savedArgv);
    SingleInstance running(dataDir());
    QCOMPARE(running.forward({}, 2000), SingleInstance::Outcome::First);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::pathsReceived);

    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^refused a request"_s));
    QLocalSocket peer;
    peer.connectToServer(running.serverName());
    QVERIFY(peer.waitForConnected(5000));
    peer.write(bytes);
    QTRY_VERIFY_WITH_TIMEOUT(
        peer.bytesAvailable() > 0 || peer.state() == QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(peer.read(1), taken ? QByteArray(1, char(1)) : QByteArray());
    QCOMPARE(received.size(), taken ? 1 : 0);
}

// The other user listens first on the name: a start of this user hands it nothing and runs.
void TestInstance::noPathsForAnotherUsersProgram()
{
    if (::geteuid() != 0)
        QSKIP("only root can play another user");
    QCoreApplication app(savedArgc, savedArgv);
    SingleInstance start(dataDir());
    ChildResult result;
    if (::fork() == 0)
        serveAsOtherUser(start.serverName(), result);
    QTRY_VERIFY_WITH_TIMEOUT(result.arrived(), 20000);
    QCOMPARE(result.take(), 1);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"runs as another user"_s));
    QCOMPARE(start.forward({ u"/secret/plans.txt"_s }, 5000), SingleInstance::Outcome::First);
    QTRY_VERIFY_WITH_TIMEOUT(result.arrived(), 20000);
    QCOMPARE(result.take(), 0);
}

// A start of the other user reaches the running program's socket (its folders opened to it):
// the program takes nothing from it and does not answer.
void TestInstance::anotherUsersStartIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("only root can play another user");
    QCoreApplication app(savedArgc, savedArgv);
    SingleInstance running(dataDir());
    QCOMPARE(running.forward({}, 2000), SingleInstance::Outcome::First);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::pathsReceived);
    for (QString path = running.serverName(); path != work->path(); path = QFileInfo(path).path())
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(work->path()).constData(), 0711), 0);

    const QByteArray bytes = request({ u"/home/victim"_s });
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(u"^refused a connection of another user"_s));
    ChildResult result;
    if (::fork() == 0)
        requestAsOtherUser(running.serverName(), bytes, result);
    QTRY_VERIFY_WITH_TIMEOUT(result.arrived(), 20000);
    QCOMPARE(result.take(), 0);
    QCOMPARE(received.size(), 0);
}

int main(int argc, char **argv)
{
    savedArgc = argc;
    savedArgv = argv;
    TestInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instance.moc"
