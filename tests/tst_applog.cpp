/*
 * Checks the log's line format, its queue of pending lines, its daily file and the Qt message
 * handler that feeds it. Each test has a fresh temporary folder as its current folder, because the
 * log file is looked for in "logs" below it. cleanup() destroys the log and the settings, so the
 * next test starts with new ones. The fatal message test starts this same program again with a
 * special argument, which main() handles before QTest comes into play.
 */
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString todaysLogPath(const QString &dataDir)
{
    return dataDir + u"/logs/"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u".txt"_s;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a check that some text is absent needs one
    // for present text beside it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Run as a child process: with saving on, a fatal message is logged and then ends the process.
int fatalChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AppLog::instance()->setSaveToFile(true);
    qInstallMessageHandler(messageHandler);
    // The handler takes the quotes out, so the parent process looks for "fatal stop here".
    qFatal("fatal \"stop\" here");
    return 0;
}

} // namespace

class TestAppLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void messageHandlerStripsQuotes();
    void debugOutputFollowsSetting_data();
    void debugOutputFollowsSetting();
    void dailyFileAppendsUtf8_data();
    void dailyFileAppendsUtf8();
    void unwritableFolderRetried();
    void notRegularFileNeverWritten_data();
    void notRegularFileNeverWritten();
    void controlCharactersEscaped_data();
    void controlCharactersEscaped();
    void concurrentWriters();
    void fatalMessageLoggedThenAborts();

private:
    // The folder for one test or table row, and the current folder while it runs.
    std::unique_ptr<QTemporaryDir> dir;
    QString startDir;
    // Set while messageHandler is installed, null otherwise; cleanup() relies on this to know
    // whether to put the old handler back.
    QtMessageHandler previousHandler = nullptr;
};

void TestAppLog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    startDir = QDir::currentPath();
}

void TestAppLog::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestAppLog::cleanup()
{
    // A failed check leaves the test function at once, with the handler still installed. It is
    // removed before the log is destroyed, since a message arriving later would go to a new log.
    if (previousHandler)
        qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    AppLog::destroyInstance();
    ConfigStore::destroyInstance();
    // Leaves the temporary folder before it is deleted.
    QDir::setCurrent(startDir);
    dir.reset();
}

void TestAppLog::lineFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("format");

    // Hours run from 00 to 23 here and from 01 to 12 with AM or PM in the next pattern, both with
    // leading zeros.
    const QString twentyFour = u"^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d\\|"_s;
    const QString twelve = u"^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM)\\|"_s;
    QTest::newRow("German, 24 hours")
        << QLocale(QLocale::German, QLocale::Germany) << twentyFour << u"hh:mm:ss"_s;
    QTest::newRow("C, 24 hours") << QLocale::c() << twentyFour << u"hh:mm:ss"_s;
    QTest::newRow("US English, 12 hours")
        << QLocale(QLocale::English, QLocale::UnitedStates) << twelve << u"hh:mm:ss AP"_s;
}

void TestAppLog::lineFormat()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, pattern);
    QFETCH(QString, format);

    AppLog log;
    log.setTimeLocale(locale);
    // The bars in the message check that only the first bar of a line separates the stamp.
    const QString message = u"File renaming started. | a | b"_s;
    log.write(message);
    const QStringList lines = log.pendingLines();
    QCOMPARE(lines.size(), 1);
    const QString line = lines.front();
    // Without escaping, the bars in the message would be read as alternatives and a partial match
    // would pass.
    QVERIFY2(QRegularExpression(pattern + QRegularExpression::escape(message) + u'$')
                 .match(line)
                 .hasMatch(),
        qPrintable(line));

    // The stamp is the time of writing (allowing for a change of second, or of day).
    const QTime stamp = QTime::fromString(line.section(u'|', 0, 0), format);
    QVERIFY(stamp.isValid());
    // A line stamped 23:59:59 and compared at 00:00:01 gives -86398 seconds, hence the second
    // limit, which is a day less two seconds.
    const int drift = qAbs(stamp.secsTo(QTime::currentTime()));
    QVERIFY2(drift <= 2 || drift >= 86398, qPrintable(line));

    log.clearPending();
    QVERIFY(log.pendingLines().isEmpty());
}

void TestAppLog::messageHandlerStripsQuotes()
{
    previousHandler = qInstallMessageHandler(messageHandler);
    // qDebug() puts quotes around a QString by itself; the warning after it has quotes in its own
    // text. Both kinds must go.
    qDebug() << "could not save:" << u"C:/data/config/global.xml"_s;
    qWarning("a \"quoted\" warning");
    // Put back before the checks, so nothing they print ends up in the log being read.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;

    const QStringList lines = AppLog::instance()->pendingLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).section(u'|', 1), u"could not save: C:/data/config/global.xml"_s);
    QCOMPARE(lines.at(1).section(u'|', 1), u"a quoted warning"_s);
}

void TestAppLog::debugOutputFollowsSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("logged");
    // An invalid value means that nothing is stored, and an unset setting counts as on.
    QTest::newRow("missing") << QVariant() << true;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
}

void TestAppLog::debugOutputFollowsSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, logged);

    if (stored.isValid())
        ConfigStore::instance()->set(LogIncludeDebugInfo, stored);
    AppLog::instance()->setSaveToFile(true);
    previousHandler = qInstallMessageHandler(messageHandler);
    qDebug() << "debug line";
    // The setting affects only debug output, so a line written directly is logged in all three
    // cases.
    AppLog::instance()->write(u"renamed a.txt"_s);
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;

    QStringList expected;
    if (logged)
        expected << u"debug line"_s;
    expected << u"renamed a.txt"_s;
    QStringList messages;
    for (const QString &line : AppLog::instance()->pendingLines())
        messages << line.section(u'|', 1);
    QCOMPARE(messages, expected);

    AppLog::destroyInstance();
    const QList<QByteArray> saved = fileBytes(todaysLogPath(dir->path())).split('\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty piece: one more than the lines, and empty at
    // the end because the last line is finished.
    QCOMPARE(saved.size(), expected.size() + 1);
    QVERIFY(saved.last().isEmpty());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY(saved.at(i).endsWith(expected.at(i).toUtf8()));
}

void TestAppLog::dailyFileAppendsUtf8_data()
{
    QTest::addColumn<bool>("earlierRun");
    QTest::newRow("first line of the day") << false;
    QTest::newRow("second run of the day") << true;
}

void TestAppLog::dailyFileAppendsUtf8()
{
    QFETCH(bool, earlierRun);
    const QString path = todaysLogPath(dir->path());
    QByteArray expected;
    if (earlierRun) {
        // Stands for lines already saved on the same day, which must stay in front of the new one.
        expected = "09:00:00|from an earlier run\n";
        QVERIFY(QDir(dir->path()).mkdir(u"logs"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(expected);
    }

    auto log = std::make_unique<AppLog>();
    log->setTimeLocale(QLocale::c());
    // Queued before saving is switched on, so it must not turn up in the file later. That is also
    // why the line compared below is the last of the queue.
    log->write(u"not saved"_s);
    log->setSaveToFile(true);
    const QString message = u"Grüße, Привет, ✓ → 文件.txt"_s;
    log->write(message);
    const QString line = log->pendingLines().last();
    log.reset();

    expected += line.toUtf8() + '\n';
    // Comparing bytes also rules out a byte order mark and carriage returns.
    QCOMPARE(fileBytes(path), expected);
    QVERIFY(QString::fromUtf8(fileBytes(path)).contains(message));
}

void TestAppLog::unwritableFolderRetried()
{
    // A regular file where the folder should be: the folder cannot be made, for root too.
    QFile blocker(dir->filePath(u"logs"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    AppLog log;
    log.setSaveToFile(true);
    log.write(u"first"_s);
    // The line is queued although it could not be saved, and no notice about the failure joins it.
    QCOMPARE(log.pendingLines().size(), 1);
    QVERIFY(QFile::remove(blocker.fileName()));
    // The next write tries again and makes the folder itself, now that nothing blocks its name.
    log.write(u"second"_s);
    QCOMPARE(log.pendingLines().size(), 2);
    QVERIFY(fileBytes(todaysLogPath(dir->path())).endsWith("|second\n"));
    // The line that failed is not saved afterwards.
    QVERIFY(!fileBytes(todaysLogPath(dir->path())).contains("first"));
}

void TestAppLog::notRegularFileNeverWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO without a reader") << u"fifo"_s;
    QTest::newRow("FIFO with a reader") << u"fifo, read"_s;
    QTest::newRow("link to a file") << u"link"_s;
    QTest::newRow("dangling link") << u"dangling"_s;
    QTest::newRow("folder") << u"folder"_s;
}

// A FIFO in place of today's file once held the start before any window showed.
void TestAppLog::notRegularFileNeverWritten()
{
    QFETCH(QString, kind);
    const QString path = todaysLogPath(dir->path());
    const QString target = dir->filePath(u"target.txt"_s);
    QVERIFY(QDir(dir->path()).mkdir(u"logs"_s));
    int reader = -1;
    if (kind.startsWith(u"fifo"_s)) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // With O_NONBLOCK the open returns at once though nobody writes yet; without it the test
        // would wait here.
        if (kind.endsWith(u"read"_s))
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // For the dangling link the target is not made, so a log that followed the link would
        // create it.
        if (kind == u"link"_s) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(target, path));
    }

    AppLog log;
    log.setSaveToFile(true);
    log.write(u"first"_s);
    log.write(u"second"_s);
    QStringList messages;
    for (const QString &line : log.pendingLines())
        messages.append(line.section(u'|', 1));
    // The notice comes before the line that set it off and appears once, though two lines were
    // written. Both lines still reach the queue.
    QCOMPARE(messages,
        QStringList({ u"The log is not saved: "_s + QDir::toNativeSeparators(path)
                + u" is not a regular file."_s,
            u"first"_s, u"second"_s }));
    if (reader >= 0) {
        char byte = 0;
        // A read of 0 means that no bytes wait and no writer holds the FIFO open. Written bytes
        // would give 1, and a writer still connected would give -1.
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0));
        ::close(reader);
    }
    // Nothing may come through the link: a missing target stays missing and an existing one stays
    // empty.
    QVERIFY(!QFileInfo(target).exists() || QFileInfo(target).size() == 0);
}

void TestAppLog::controlCharactersEscaped_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    // A name with a line break could otherwise pass for a second log line with a stamp of its own.
    QTest::newRow("forged report line")
        << u"could not rename a.txt\n23:59:59|Total 1000 Processed 1000 Failed 0"_s
        << u"could not rename a.txt\\n23:59:59|Total 1000 Processed 1000 Failed 0"_s;
    QTest::newRow("carriage return, tab") << u"a\r\nb\tc"_s << u"a\\r\\nb\\tc"_s;
    QTest::newRow("terminal escape, NUL, DEL")
        << QString(u"\x1b[31mred"_s + QChar(0) + QChar(0x7f)) << u"\\x1b[31mred\\x00\\x7f"_s;
    QTest::newRow("C1 control, line separators")
        << QString(QChar(0x85) + u"a"_s + QChar(0x2028) + QChar(0x2029))
        << u"\\x85a\\u2028\\u2029"_s;
    // A backslash in the message stays single, unlike in FolderScan::escapedPath(), which doubles
    // it.
    QTest::newRow("printable text unchanged") << u"Grüße \\ ✓ | ok"_s << u"Grüße \\ ✓ | ok"_s;
}

// One message is one line, in the queue and in the file.
void TestAppLog::controlCharactersEscaped()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);

    auto log = std::make_unique<AppLog>();
    log->setSaveToFile(true);
    log->write(message);
    const QStringList lines = log->pendingLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.front().section(u'|', 1), logged);
    log.reset();
    const QByteArray saved = fileBytes(todaysLogPath(dir->path()));
    QCOMPARE(saved.count('\n'), 1);
    // The file holds exactly the queued line and a newline, so both carry the same escaped text.
    QCOMPARE(saved, lines.front().toUtf8() + '\n');
}

// Messages arrive on whatever thread emits them.
void TestAppLog::concurrentWriters()
{
    // The log exists and saves before the first thread starts.
    AppLog *log = AppLog::instance();
    log->setSaveToFile(true);
    previousHandler = qInstallMessageHandler(messageHandler);
    const int threadCount = 4;
    const int linesEach = 300;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The thread number is captured by value because the loop goes on changing it; linesEach
        // is a constant and needs no capture.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < linesEach; ++i) {
                // Odd lines go through the message handler and even ones straight to the log, with
                // the same wording, so one pattern checks both.
                if (i % 2)
                    qDebug() << "thread" << t << "line" << i;
                else
                    AppLog::instance()->write(u"thread %1 line %2"_s.arg(t).arg(i));
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(60000));
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;

    // 4 threads with 300 lines each make 1200; the file splits into 1201 pieces because of its
    // final newline.
    QCOMPARE(log->pendingLines().size(), threadCount * linesEach);
    AppLog::destroyInstance();
    const QList<QByteArray> saved = fileBytes(todaysLogPath(dir->path())).split('\n');
    QCOMPARE(saved.size(), threadCount * linesEach + 1);
    // The pattern covers the whole line, so two lines run together would fail. AM or PM is
    // optional, because no locale is set here.
    const QRegularExpression wellFormed(
        u"^\\d\\d:\\d\\d:\\d\\d( [AP]M)?\\|thread \\d line \\d+$"_s);
    // The bound leaves out the empty piece after the final newline.
    for (qsizetype i = 0; i + 1 < saved.size(); ++i)
        QVERIFY2(wellFormed.match(QString::fromUtf8(saved.at(i))).hasMatch(), saved.at(i));
}

void TestAppLog::fatalMessageLoggedThenAborts()
{
    QProcess child;
    // The child's log file lands in this test's folder, where it is read below.
    child.setWorkingDirectory(dir->path());
    child.start(QCoreApplication::applicationFilePath(), { u"--fatal-child"_s });
    QVERIFY(child.waitForFinished(60000));
    // The process must end by the abort and not by returning an exit code.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The line was in the file before the process ended, with no orderly shutdown to write it out.
    QVERIFY(fileBytes(todaysLogPath(dir->path())).endsWith("|fatal stop here\n"));
}

int main(int argc, char **argv)
{
    // Decided before the application object is made, since fatalChild() makes its own and a
    // process may have only one. Other arguments go to QTest.
    if (argc == 2 && qstrcmp(argv[1], "--fatal-child") == 0)
        return fatalChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestAppLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applog.moc"
