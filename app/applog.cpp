#include "app/applog.h"

AppLog::AppLog() = default;
AppLog::~AppLog() = default;

AppLog *AppLog::instance()
{
    static AppLog log;
    return &log;
}

void AppLog::destroyInstance() {}
void AppLog::write(const QString &message)
{
    QMutexLocker lock(&mutex);
    pending.append(message);
}
void AppLog::setSaveToFile(bool on) { saveToFile = on; }
bool AppLog::isSavingToFile() const { return saveToFile; }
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

void messageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    AppLog::instance()->write(message);
}
