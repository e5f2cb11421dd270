/*
 * Keeps the application log and the Qt message handler that feeds it. A message passes from
 * messageHandler to write(), which stamps it, appends it to the file while saving is on, and
 * queues it until it is taken or cleared. One mutex guards the log's data, another its creation
 * and deletion.
 */
#include "app/applog.h"

#include "config/configstore.h"

#include <QDate>
#include <QDir>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QMutex creationLock;
AppLog *self = nullptr;

// Set while this thread is inside the log or the message handler: a message raised there (the
// store or the log file warning) would come back to the handler and deadlock or recurse.
thread_local bool busy = false;

QString timeFormatFor(const QLocale &locale)
{
    // A long format such as "h:mm:ss AP t" has the marker, so 15:04:05 is stamped "03:04:05 PM";
    // without it the stamp stays "15:04:05".
    const bool twelveHour
        = locale.timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"), Qt::CaseInsensitive);
    return twelveHour ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm:ss");
}

} // namespace

AppLog::AppLog() = default;
AppLog::~AppLog() = default;

AppLog *AppLog::instance()
{
    QMutexLocker lock(&creationLock);
    if (!self)
        self = new AppLog;
    return self;
}

void AppLog::destroyInstance()
{
    // A later instance() call would create a new log, so the message handler has to be uninstalled
    // first.
    QMutexLocker lock(&creationLock);
    delete self;
    self = nullptr;
}

void AppLog::write(const QString &message)
{
    // Direct callers have not set the flag yet. The rollback restores the earlier value, so a call
    // from messageHandler returns with it still set.
    const QScopedValueRollback<bool> guard(busy, true);
    QMutexLocker lock(&mutex);
    const QString line
        = QTime::currentTime().toString(timeFormatFor(timeLocale)) + QLatin1Char('|') + message;
    if (saveToFile) {
        // Opened by the first line that is saved; if opening fails, the next line tries again and
        // this one is still queued.
        if (!logFile.isOpen())
            openLogFile();
        if (logFile.isOpen())
            logFile.write((line + QLatin1Char('\n')).toUtf8());
    }
    pending.append(line);
}

QString AppLog::logFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/logs/");
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    return folder;
}

void AppLog::openLogFile()
{
    logFile.setFileName(logFolder() + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".txt"));
    // Unbuffered, so lines already written are not lost in the process when a fatal message aborts
    // it.
    logFile.open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

void AppLog::setSaveToFile(bool on)
{
    QMutexLocker lock(&mutex);
    saveToFile = on;
}

bool AppLog::isSavingToFile() const
{
    QMutexLocker lock(&mutex);
    return saveToFile;
}

QStringList AppLog::pendingLines() const
{
    QMutexLocker lock(&mutex);
    return pending;
}

void AppLog::clearPending()
{
    QMutexLocker lock(&mutex);
    pending.clear();
}

QStringList AppLog::takePending()
{
    QMutexLocker lock(&mutex);
    // Reading and emptying under one lock keeps a line that another thread adds in between from
    // being lost.
    return std::exchange(pending, QStringList());
}

void AppLog::setTimeLocale(const QLocale &locale)
{
    QMutexLocker lock(&mutex);
    timeLocale = locale;
}

QString AppLog::timeFormat() const
{
    QMutexLocker lock(&mutex);
    return timeFormatFor(timeLocale);
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!busy) {
        const QScopedValueRollback<bool> guard(busy, true);
        if (ConfigStore::instance()->getBool(LogIncludeDebugInfo, true))
            AppLog::instance()->write(QString(message).remove(QLatin1Char('"')));
    }
    // Standard error as well where the log cannot take it or the process is about to end.
    if (busy || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}
