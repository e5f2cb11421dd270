#pragma once

#include "base/journallock.h"
#include "engine/foldersyncer.h"
#include "engine/journalstore.h"
#include "engine/runobserver.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QVector>

#include <vector>

// Keeps the journal of a rename run: before the first step the whole plan goes to a new journal
// file of the store, synced to the disk, and at the end which steps were done and the finished
// mark. The renamed folders are written to the disk before that mark, each while the run goes on
// once it is done with it. A journal that cannot be written stops the run before any file is touched (the run's
// caller shows and logs why), and so does another process's run of the same journal folder:
// the store's lock is held from the start until the end is written. Only the files with a step
// are written down.
class RunJournal final : public RunObserver
{
    Q_DECLARE_TR_FUNCTIONS(RunJournal)

public:
    explicit RunJournal(JournalStore store = JournalStore());

    // Makes the journal that of an undo: it takes back the run of the journal `reverts`, step i
    // of its plan taking back step revertedSteps[i] of that run. Set before the run starts.
    void setUndo(const QString &reverts, const QVector<int> &revertedSteps);

    // Makes the journal that of a redo: it takes the start time of the run it carries out again,
    // so that it stands in that run's place among the store's runs. Set before the run starts.
    void setStartedMs(qint64 startedMs);

    bool runStarting(const RenamePlan &plan, QString *error) override;
    void runEnded(const RenamePlan &plan, const std::vector<bool> &done) override;
    // Writes the temporary name down before the file gets it.
    bool stepDetour(int step, const QString &temporary, QString *error) override;
    // Starts writing the folder's renames to the disk; runEnded waits for it.
    void folderFinished(const QString &folder) override;

    const JournalStore &store() const { return journalStore; }
    // The journal file's name once the run has started; empty before, or when it failed.
    const QString &fileName() const { return name; }
    // The journal as written, with the steps done once the run has ended.
    const RenameJournal &journal() const { return record; }

private:
    void recordIdentities();

    JournalStore journalStore;
    RenameJournal record;
    QString name;
    qint64 fixedStartMs = 0;
    JournalLock lock;
    FolderSyncer syncer;
    QSet<QString> syncing; // the folders handed to the syncer
};
