#include "base/journallock.h"

#include <QDir>
#include <QLockFile>
#include <QMutex>

#include <map>
#include <memory>

namespace {

// The lock files this process holds, by path, with the number of holders sharing each.
struct Held
{
    std::unique_ptr<QLockFile> file;
    int holders = 0;
};

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

std::map<QString, Held> &registry()
{
    static std::map<QString, Held> held;
    return held;
}

} // namespace

JournalLock::JournalLock(const QString &folder)
    : folderPath(folder)
{ }

JournalLock::~JournalLock()
{
    release();
}

QString JournalLock::filePath(const QString &folder)
{
    return QDir::cleanPath(folder) + QStringLiteral("/run.lock");
}

bool JournalLock::acquire(int waitMs, QString *error)
{
    if (held)
        return true;
    const QString path = filePath(folderPath);
    QMutexLocker locker(&registryMutex());
    Held &entry = registry()[path];
    if (entry.holders == 0) {
        QDir().mkpath(folderPath);
        auto file = std::make_unique<QLockFile>(path);
        // Only a dead holder makes a lock stale, never its age: a run may take hours.
        file->setStaleLockTime(0);
        if (!file->tryLock(waitMs)) {
            registry().erase(path);
            // A folder that cannot hold the lock file cannot hold a journal either: the store
            // says why when the journal is written.
            if (file->error() != QLockFile::LockFailedError)
                return true;
            if (error)
                *error = tr("Another renaming of Parlevo is under way, in a window or a command. "
                            "Try again when it has ended.");
            return false;
        }
        entry.file = std::move(file);
    }
    ++entry.holders;
    held = true;
    return true;
}

void JournalLock::release()
{
    if (!held)
        return;
    held = false;
    QMutexLocker locker(&registryMutex());
    const QString path = filePath(folderPath);
    auto entry = registry().find(path);
    if (entry != registry().end() && --entry->second.holders <= 0)
        registry().erase(entry);
}
