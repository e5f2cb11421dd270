/*
 * Checks which data folder AppPaths picks: the program's own folder when it holds a portable
 * marker, otherwise Wendrix/Parlevo below a per-user base. init() builds a fresh temporary tree
 * with programDir and appDataDir for a test, and cleanup() leaves and deletes it. Two data-driven
 * tests hand these folders to chooseDataDirectory(), one test calls setupDataDirectory() in this
 * process, and the last starts the built program as a process of its own. initTestCase() has to
 * come first, as it switches the standard paths to test mode and notes the folder to return to.
 */
#include "base/appinfo.h"
#include "base/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestAppPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void portableMarker_data();
    void portableMarker();
    void perUserFolder_data();
    void perUserFolder();
    void setupEntersPerUserFolder();
    void portableFolderNotWritable();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString programDir;
    QString appDataDir;
    QString startDir;
};

void TestAppPaths::initTestCase()
{
    // Test mode moves the standard locations away from the user's real data.
    // setupEntersPerUserFolder() deletes a folder below such a location, so this must be set
    // before it runs.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(AppInfo::organizationName());
    QCoreApplication::setApplicationName(AppInfo::applicationName());
    startDir = QDir::currentPath();
}

void TestAppPaths::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    programDir = dir->filePath(u"program"_s);
    appDataDir = dir->filePath(u"roaming"_s);
    QVERIFY(QDir().mkpath(programDir));
    QVERIFY(QDir().mkpath(appDataDir));
}

void TestAppPaths::cleanup()
{
    // Some tests make a folder in or outside the temporary tree the current one. Going back first
    // means the process does not stand in a folder that reset() deletes.
    QDir::setCurrent(startDir);
    dir.reset();
}

void TestAppPaths::portableMarker_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("file portable") << u"portable"_s << false;
    QTest::newRow("file portable.txt") << u"portable.txt"_s << false;
    QTest::newRow("folder portable") << u"portable"_s << true;
}

void TestAppPaths::portableMarker()
{
    QFETCH(QString, marker);
    QFETCH(bool, isFolder);

    const QString markerPath = programDir + u'/' + marker;
    if (isFolder)
        QVERIFY(QDir().mkdir(markerPath));
    else
        writeFile(markerPath, "keep me");
    // A file of the user's that happens to carry the probe's old name.
    writeFile(programDir + u"/writable"_s, "user data");
    // Taken after the marker and the user's file exist, so the comparison after the call shows
    // both a leftover file and a lost one.
    const QStringList before = entries(programDir);

    QCOMPARE(AppPaths::chooseDataDirectory(programDir, appDataDir), programDir);
    QCOMPARE(entries(programDir), before);
    QFile userFile(programDir + u"/writable"_s);
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    QCOMPARE(userFile.readAll(), QByteArray("user data"));
    QVERIFY(entries(appDataDir).isEmpty());
}

void TestAppPaths::perUserFolder_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expectedUnderStart");
    QTest::newRow("existing base") << u"roaming"_s << u"roaming/Wendrix/Parlevo"_s;
    // init() creates "roaming" but not "deeper/still", so this row passes only if the missing
    // parents are created along with the data folder.
    QTest::newRow("missing parents")
        << u"roaming/deeper/still"_s << u"roaming/deeper/still/Wendrix/Parlevo"_s;
    QTest::newRow("no base: below the start folder") << QString() << u"Wendrix/Parlevo"_s;
}

void TestAppPaths::perUserFolder()
{
    QFETCH(QString, base);
    QFETCH(QString, expectedUnderStart);

    // A "portable" anywhere else (here: in the start folder) does not count.
    writeFile(dir->filePath(u"portable"_s), QByteArray());
    // The row without a base expects a path relative to the current folder, so the current folder
    // has to be the temporary one before the call.
    QVERIFY(QDir::setCurrent(dir->path()));
    const QString baseDir = base.isEmpty() ? QString() : dir->filePath(base);
    const QString dataDir = AppPaths::chooseDataDirectory(programDir, baseDir);
    const QString expected = dir->filePath(expectedUnderStart);
    QVERIFY(QFileInfo(dataDir).isDir());
    // Canonical paths make a relative result comparable with an absolute one, and resolve symbolic
    // links in the temporary path. A folder that does not exist would give an empty string here.
    QCOMPARE(QFileInfo(dataDir).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    QVERIFY(entries(programDir).isEmpty());
}

void TestAppPaths::setupEntersPerUserFolder()
{
    // A marker beside the test binary would select the portable folder, and the checks below would
    // then look in the wrong place.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/portable"_s));
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/portable.txt"_s));
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/Wendrix/Parlevo"_s;
    // Clears what an earlier run left, so that finding the folder afterwards proves this call
    // created it.
    QDir(expected).removeRecursively();

    QVERIFY(AppPaths::setupDataDirectory());
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(QDir::currentPath(), QFileInfo(expected).canonicalFilePath());
}

// Runs the real program from a portable folder it may not write to. As root permissions would
// not stop it, the program then runs as the unprivileged user "nobody".
void TestAppPaths::portableFolderNotWritable()
{
    const QString program = QStringLiteral(PARLEVO_BUILD_DIR "/parlevo");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    const QString copy = programDir + u"/parlevo"_s;
    QVERIFY(QFile::copy(program, copy));
    writeFile(programDir + u"/portable"_s, QByteArray());
    const QString startFolder = dir->filePath(u"start"_s);
    const QString home = dir->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(startFolder));
    QVERIFY(QDir().mkpath(home));

    const auto readExecute = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    const auto everything = readExecute | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A QTemporaryDir is open to its owner alone. Another user needs read and execute rights here
    // to reach the program copy inside.
    QVERIFY(QFile::setPermissions(dir->path(), readExecute | QFile::WriteOwner));
    // Taking away the write right comes after the copy and the marker are in place, as neither
    // could be created afterwards by an ordinary user.
    QVERIFY(QFile::setPermissions(programDir, readExecute));
    QVERIFY(QFile::setPermissions(copy, readExecute));
    // The start folder is writable, so anything written at start-up would show.
    QVERIFY(QFile::setPermissions(startFolder, everything));
    QVERIFY(QFile::setPermissions(home, everything));

    QProcess process;
    process.setWorkingDirectory(startFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets a writable home of its own, so a refusal can come from the program folder and
    // not from an unusable home.
    env.insert(u"HOME"_s, home);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    process.setProcessEnvironment(env);
    if (geteuid() == 0) {
        // setpriv replaces itself with the program after switching user and group and dropping the
        // extra groups, so the exit code read below is the program's own.
        process.start(
            u"setpriv"_s, { u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, copy });
    } else {
        process.start(copy, QStringList());
    }
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    // Made writable again before the checks, since a failing check returns at once and the
    // temporary tree could not be emptied otherwise.
    QFile::setPermissions(programDir, everything);

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString expected = u"Error Type: You must have write permission to the application "
                             u"directory for portable use.\n\nPlease contact us at: "_s
        + AppInfo::contactUrl() + u'\n';
    QVERIFY2(errors.contains(expected), qPrintable(errors));
    // The copy and the marker are all that may be there: the refused start leaves no file behind,
    // here or in the start folder.
    QCOMPARE(entries(programDir), (QStringList{ u"parlevo"_s, u"portable"_s }));
    QCOMPARE(entries(startFolder), QStringList());
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
