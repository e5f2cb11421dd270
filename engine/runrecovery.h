#pragma once

#include "base/journallock.h"
#include "engine/journalstore.h"
#include "engine/renamejournal.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// Finds the runs a crash or a kill interrupted, and settles them. Every step is a rename that
// never replaces, so the journal and the names on disk tell where each file is: at its old name,
// its temporary name or its new name. The files a cycle parks have their identity in the journal,
// as a closed cycle and an untouched one hold the same names. Either choice leaves no file under
// a temporary name; the journal is then marked finished, so an undo can still take back what was
// kept. A journal that does not read, or whose files are all gone, is logged and never renames
// anything.
//
// An undo is settled when the run it took back holds which steps are still done and its own
// journal is gone. What a kill between those writes leaves is settled at the next start without a
// question, as often as it takes: an undo journal that has ended is applied to its run unless the
// run already names it as settled, and is then removed.
class RunRecovery
{
    Q_DECLARE_TR_FUNCTIONS(RunRecovery)

public:
    enum class Choice {
        Undo, // every file back to its old name
        Keep // the files keep their new names; a parked file goes on to its new name if free
    };

    explicit RunRecovery(JournalStore store = JournalStore());

    // Reads the store, settles what needs no question (settleEnded), and returns true when an
    // interrupted run is to be settled. A run that another process is carrying out holds the
    // store's lock and is not interrupted: while it does, nothing is found. When something is,
    // the lock is kept until recover().
    bool findInterrupted();
    // Settles the undos that ran to their end, and cuts the end of a journal written only in part.
    void settleEnded();

    // Writes into the journal of the run an undo took back which of its steps are still done
    // (and, when undone, that it is undone), naming the undo journal, then removes the undo
    // journal. Nothing is written twice: a run that already names the undo journal only sees it
    // removed. False, with the reason, when the run's journal could not be written; the undo
    // journal is then kept for the next start.
    // reverted, when given, is the run's journal as read under the store's lock, which is held
    // since: it is not read again.
    static bool settleUndo(const JournalStore &store, const QString &undoName,
        const RenameJournal &undo, const std::vector<bool> &undoDone, bool undone,
        QString *error = nullptr, const RenameJournal *reverted = nullptr);
    // About how many files of how many the interrupted runs had renamed.
    int renamedFiles() const;
    int totalFiles() const;

    // The question and its two answers, translated.
    QString question() const;
    static QString undoText();
    static QString keepText();

    // What recover did, for its report: of the files the interrupted runs had renamed (Undo) or
    // were to rename (Keep), how many are back at their old names or keep their new ones, and
    // one line ("old → new: reason") per file that could not be settled.
    struct Report
    {
        int files = 0;
        int settled = 0;
        QStringList failures;
    };
    // Carries out the choice for every interrupted run, newest first, and logs it.
    Report recover(Choice choice);

    // Where the steps of an interrupted run had got to, from the journal and the disk.
    static std::vector<bool> stepsDone(const RenameJournal &journal);

private:
    struct Interrupted
    {
        QString name;
        RenameJournal journal;
        std::vector<bool> done;
    };
    void undo(Interrupted &run, Report &report);
    void keep(Interrupted &run, Report &report);
    // A file a kill left under the temporary name of a change of letter case goes back to its
    // item's old name, or where that is taken, its new one.
    void bringBackDetours(const RenameJournal &journal);
    // From a journal that does not read, the files parked under a temporary name go back to
    // their old names (or their new ones); returns how many did.
    int bringBackParked(const QVector<RenameJournal::Parked> &parked);
    void close(const Interrupted &run, const std::vector<bool> &done, bool undone);
    // Settles what a summary's journal needs without a question; true when nothing is left to
    // ask about it.
    bool settleQuietly(const JournalStore::Summary &summary);

    JournalStore store;
    JournalLock lock;
    QVector<Interrupted> found;
};
