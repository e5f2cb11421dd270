#pragma once

#include "base/journallock.h"
#include "engine/journalstore.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

// Takes back the newest run of the journal store that has not been undone: every file of it goes
// from its new name back to its old one, in the reverse order of the run, through a RenameRun
// with a journal of its own. A file renamed, moved or deleted since, or whose old name is taken
// again, fails alone, with that reason. When the undo has run to its end the run is marked undone,
// so the next undo takes the run before; a cancelled undo leaves the rest of the run to undo.
// From prepare() until the end the store's lock is held, so no other process undoes the same run.
class UndoRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UndoRun)

public:
    explicit UndoRun(JournalStore store = JournalStore(), QObject *parent = nullptr);
    ~UndoRun() override;

    // Reads the journal of the run to undo and works out the plan. False, with a translated
    // sentence (also logged), when there is nothing to undo or the journal does not read.
    bool prepare(QString *error);
    // The undo's plan: item i goes from oldName (the run's new name) to newName.
    const RenamePlan &plan() const { return undoPlan; }
    // The run being taken back.
    const JournalStore::Summary &reverted() const { return revertedRun; }

    // After prepare().
    void start();
    void cancel();
    int stepsTaken() const;

Q_SIGNALS:
    // As RenameRun's, a failed file's reason saying what has changed since the run.
    void outcomesReady(const QVector<RenameRun::Outcome> &outcomes);
    // After the last batch, once the journals are brought up to date.
    void finished(bool cancelled, const QString &error);

private:
    class Settling;

    void explain(QVector<RenameRun::Outcome> outcomes);
    // On the run's thread, once its journal has ended.
    void settle();
    void end(bool cancelled, const QString &error);

    JournalStore store;
    JournalStore::Summary revertedRun;
    RenameJournal revertedJournal;
    RenamePlan undoPlan;
    QVector<int> revertedSteps;
    JournalLock lock;
    RunJournal journal;
    std::unique_ptr<RunObserver> settling;
    std::unique_ptr<RenameRun> run;
    int failedFiles = 0;
};
