#pragma once

#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QStringList>

// The application log. Every line is the time of day, "|" and the message; the time reads
// "hh:mm:ss", or "hh:mm:ss AP" where the locale's long time format uses a 12-hour clock. A message
// is always one line: control characters in it are written as escapes ("\n", "\r", "\t",
// "\x1b", and "\u2028" for the two Unicode line separators), so no text can forge a line of its
// own. While saving is on, lines are appended as UTF-8 to the daily file "logs/yyyy-MM-dd.txt" of
// the current directory (the date of opening; the file stays open until the log is deleted). The
// file is opened without blocking and without following a link, and only a regular file is
// written: anything else in its place gets one warning line and nothing else. Every line is also
// queued until the main window's log dock takes it. Safe to call from any thread.
class AppLog
{
public:
    AppLog();
    ~AppLog();
    AppLog(const AppLog &) = delete;
    AppLog &operator=(const AppLog &) = delete;

    // The process's log, created on first use under a process-wide lock.
    static AppLog *instance();
    // Deletes the process's log under the same lock, which flushes and closes its file.
    static void destroyInstance();

    // Stamps, saves and queues one line. A log folder or file that cannot be made only leaves
    // the line unsaved; the next saved line tries again.
    void write(const QString &message);
    void setSaveToFile(bool on);
    bool isSavingToFile() const;

    QStringList pendingLines() const;
    void clearPending();
    // The queue handed over and emptied in one step, so no line of another thread falls between.
    QStringList takePending();

    // The locale whose long time format decides between the 24-hour and the 12-hour stamp; the
    // system locale unless set.
    void setTimeLocale(const QLocale &locale);
    // "hh:mm:ss AP" or "hh:mm:ss".
    QString timeFormat() const;

    // The data directory's "logs/" folder (with the final "/"), created when missing; a folder
    // that cannot be made is not reported.
    static QString logFolder();

    // message with its control characters written as escapes, as write() logs it.
    static QString oneLine(const QString &message);

private:
    void openLogFile();

    mutable QMutex mutex;
    QStringList pending;
    QFile logFile;
    bool saveToFile = false;
    bool notRegularWarned = false;
    QLocale timeLocale = QLocale::system();
};

// Qt message handler, installed with qInstallMessageHandler. While Log.IncludeDebugInfo reads
// true (read at every message), writes the message without its double quotes to the log; a fatal
// message ends the process afterwards.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
