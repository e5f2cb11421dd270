#pragma once

#include <QFile>
#include <QMutex>
#include <QStringList>

// The application log. Every line is stamped with the time of day ("hh:mm:ss" or, where the
// locale uses a 12-hour clock, "hh:mm:ss AP"), appended as UTF-8 to the daily file
// "logs/yyyy-MM-dd.txt" of the data directory while saving is on, and queued until the main
// window's log dock takes it. Safe to call from any thread.
class AppLog
{
public:
    AppLog();
    ~AppLog();
    AppLog(const AppLog &) = delete;
    AppLog &operator=(const AppLog &) = delete;

    static AppLog *instance();
    static void destroyInstance();

    void write(const QString &message);
    void setSaveToFile(bool on);
    bool isSavingToFile() const;
    QStringList pendingLines() const;
    void clearPending();

private:
    mutable QMutex mutex;
    QStringList pending;
    QFile logFile;
    bool saveToFile = false;
};

// Qt message handler: while Log.IncludeDebugInfo reads true, strips double quotes and writes the
// message to the log; a fatal message ends the process afterwards.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
