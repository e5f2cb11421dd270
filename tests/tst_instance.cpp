// The command line and the one running program per user and data folder, on real processes of
// the built program: what they print, their exit status, and the hand-over to a running program.
#include "app/application.h"
#include "base/singleinstance.h"
#include "mainwindow/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/socket.h>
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

private:
    QProcessEnvironment childEnvironment() const;
    QString dataDir() const { return dataHome + u"/Wendrix/Parlevo"_s; }

    std::unique_ptr<QTemporaryDir> work;
    QString dataHome;
    QString startDir;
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
}

void TestInstance::cleanup()
{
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

    QTest::newRow("help") << QStringList{ u"--help"_s } << 0 << u"Usage: "_s << QString();
    QTest::newRow("help with files")
        << QStringList{ u"a.txt"_s, u"-h"_s } << 0 << u"Usage: "_s << QString();
    QTest::newRow("version") << QStringList{ u"--version"_s } << 0 << u"Parlevo 1.2.0.5\n"_s
                             << QString();
    QTest::newRow("Qt option before version")
        << QStringList{ u"-platform"_s, u"offscreen"_s, u"-v"_s } << 0 << u"Parlevo 1.2.0.5\n"_s
        << QString();
    QTest::newRow("unknown option")
        << QStringList{ u"--frobnicate"_s } << 2 << QString() << u"Unknown option 'frobnicate'."_s;
}

void TestInstance::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // No display at all: these answers must not need one.
    QProcessEnvironment environment = childEnvironment();
    for (const QString &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
        environment.remove(name);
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

int main(int argc, char **argv)
{
    savedArgc = argc;
    savedArgv = argv;
    TestInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instance.moc"
