#pragma once

#include <QCoreApplication>
#include <QString>

// Keeps two processes (a window and a command, or two commands) from running, undoing or settling
// renamings of one journal folder at once: whoever holds the lock file "run.lock" in the folder
// owns the journals for that while. Holders in one process share the file, so an undo that holds
// it can start the run that writes its own journal. A lock left by a process that died is taken
// over.
class JournalLock
{
    Q_DECLARE_TR_FUNCTIONS(JournalLock)

public:
    // How long a run waits by default for another one to end.
    static constexpr int defaultWaitMs = 2000;

    // folder: the journal folder; the lock file lives in it.
    explicit JournalLock(const QString &folder);
    // Releases the lock if this holder has it.
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // Waits up to waitMs for the lock; true once this holder has it (at once when it had it),
    // and also when the folder cannot take a lock file at all (no journal can be written there
    // either). false, with a translated sentence in error (may be null), when another process
    // keeps it.
    bool acquire(int waitMs = defaultWaitMs, QString *error = nullptr);
    void release();
    bool isHeld() const { return held; }

    // The lock file's path for a journal folder.
    static QString filePath(const QString &folder);

private:
    QString folderPath;
    bool held = false;
};
