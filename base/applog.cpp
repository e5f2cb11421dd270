/*
 * Takes messages from Qt's message handler and from direct callers, turns each into one stamped
 * line, appends it to the day's file if saving is on, and queues it for takePending(). Two locks
 * divide the work: creationLock guards the pointer to the shared log, and the log's own mutex
 * guards its queue, file and settings. The per-thread busy flag breaks the circle that arises when
 * logging itself raises a message; such a message goes to standard error instead.
 */
#include "base/applog.h"

#include "config/configstore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QMutex creationLock;
AppLog *self = nullptr;

// Set while this thread is inside the log or the message handler: a message raised there (the
// store or the log file warning) would come back to the handler and deadlock or recurse.
thread_local bool busy = false;

QString timeFormatFor(const QLocale &locale)
{
    // "AP" is the morning/afternoon mark in Qt's format strings: "h:mm:ss AP t" counts as
    // twelve-hour, "HH:mm:ss t" does not. Case is ignored because the mark may also be written
    // "ap".
    const bool twelveHour
        = locale.timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"), Qt::CaseInsensitive);
    return twelveHour ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm:ss");
}

QString stamped(const QLocale &locale, const QString &message)
{
    return QTime::currentTime().toString(timeFormatFor(locale)) + QLatin1Char('|')
        + AppLog::oneLine(message);
}

// The control category covers U+0000 to U+001F and U+007F to U+009F. The two separators have
// categories of their own, so they are named one by one.
bool needsEscape(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

QString escaped(QChar c)
{
    switch (c.unicode()) {
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    // Two padded digits for the control characters, so 0x07 becomes "\x07"; of what needsEscape()
    // picks, just the two separators are left for the four-digit form.
    if (c.unicode() < 0x100)
        return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

#ifndef Q_OS_WIN
enum class OpenResult { Opened, NotRegular, Failed };

// O_NONBLOCK: a FIFO without a reader would hold the open forever; O_NOFOLLOW: a link in the
// file's place could point anywhere. Only a regular file is taken.
OpenResult openRegularFile(QFile &file, const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    // ELOOP comes from a link, EISDIR from a folder and ENXIO from a FIFO without a reader. Other
    // errors, such as a missing folder or no permission, count as Failed, which gets no warning
    // line.
    if (handle < 0)
        return errno == ELOOP || errno == EISDIR || errno == ENXIO ? OpenResult::NotRegular
                                                                   : OpenResult::Failed;
    struct stat info = {};
    // Asks about the open handle, not the path, so the file checked is the file written even if
    // the path is replaced meanwhile. A FIFO that has a reader opens without an error and is
    // caught here.
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        return OpenResult::NotRegular;
    }
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    // From a successful open on, the QFile owns the handle and closes it; after a failure it is
    // still ours to close. Unbuffered, so a line has left the process before a fatal message
    // aborts it.
    if (!file.open(handle, QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered,
            QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}
#endif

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
    // A later instance() call makes a new log, with an empty queue and saving off until it is set
    // again.
    QMutexLocker lock(&creationLock);
    delete self;
    self = nullptr;
}

void AppLog::write(const QString &message)
{
    // Set before the mutex is taken, because a message raised while the file is opened or written
    // would make this thread lock the mutex twice. The old value is put back at the end, so the
    // flag stays set when messageHandler() was the caller.
    const QScopedValueRollback<bool> guard(busy, true);
    QMutexLocker lock(&mutex);
    const QString line = stamped(timeLocale, message);
    if (saveToFile) {
        if (!logFile.isOpen())
            openLogFile();
        if (logFile.isOpen())
            logFile.write((line + QLatin1Char('\n')).toUtf8());
    }
    // Queued after the file work, so a warning from openLogFile() stands before the line that
    // caused it.
    pending.append(line);
}

// Resolved against the current directory at each call, so the data directory must have been made
// current before the first line is saved.
QString AppLog::logFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/logs/");
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    return folder;
}

QString AppLog::oneLine(const QString &message)
{
    if (std::none_of(message.cbegin(), message.cend(), needsEscape))
        return message;
    QString line;
    // Room for eight escapes like "\n", which add one character each; with more, the string just
    // grows.
    line.reserve(message.size() + 8);
    for (const QChar c : message) {
        if (needsEscape(c))
            line += escaped(c);
        else
            line += c;
    }
    return line;
}

// The caller must hold the mutex. Success shows only in logFile.isOpen(), which write() tests
// afterwards.
void AppLog::openLogFile()
{
    const QString path = logFolder() + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".txt");
#ifdef Q_OS_WIN
    logFile.setFileName(path);
    logFile.open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
#else
    // The open itself happens in this condition; both Opened and Failed leave here.
    if (openRegularFile(logFile, path) != OpenResult::NotRegular || notRegularWarned)
        return;
    // Said once in the dock; the mutex is held, so the line goes straight into the queue.
    notRegularWarned = true;
    pending.append(stamped(timeLocale,
        QCoreApplication::translate("AppLog", "The log is not saved: %1 is not a regular file.")
            .arg(QDir::toNativeSeparators(path))));
#endif
}

void AppLog::setSaveToFile(bool on)
{
    QMutexLocker lock(&mutex);
    // Turning saving off leaves an open file open; turning it on again continues in that file,
    // even on a later day.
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
    // The guard ends with this block, so the busy test further down holds for a message raised
    // inside the log, not for the one just logged.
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
