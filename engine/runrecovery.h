#pragma once

#include "engine/journalstore.h"
#include "engine/renamejournal.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <vector>

// Finds the runs a crash or a kill interrupted, and settles them. Every step is a rename that
// never replaces, so the journal and the names on disk tell where each file is: at its old name,
// its temporary name or its new name. The files a cycle parks have their identity in the journal,
// as a closed cycle and an untouched one hold the same names. Either choice leaves no file under
// a temporary name; the journal is then marked finished, so an undo can still take back what was
// kept. A journal that does not read, or whose files are all gone, is logged and never renames
// anything.
class RunRecovery
{
    Q_DECLARE_TR_FUNCTIONS(RunRecovery)

public:
    enum class Choice {
        Undo, // every file back to its old name
        Keep // the files keep their new names; a parked file goes on to its new name if free
    };

    explicit RunRecovery(JournalStore store = JournalStore());

    // Reads the store; true when an interrupted run is to be settled.
    bool findInterrupted();
    // About how many files of how many the interrupted runs had renamed.
    int renamedFiles() const;
    int totalFiles() const;

    // The question and its two answers, translated.
    QString question() const;
    static QString undoText();
    static QString keepText();

    // Carries out the choice for every interrupted run, newest first, and logs it.
    void recover(Choice choice);

    // Where the steps of an interrupted run had got to, from the journal and the disk.
    static std::vector<bool> stepsDone(const RenameJournal &journal);

private:
    struct Interrupted
    {
        QString name;
        RenameJournal journal;
        std::vector<bool> done;
    };
    void undo(Interrupted &run);
    void keep(Interrupted &run);
    void close(const Interrupted &run, const std::vector<bool> &done, bool undone);

    JournalStore store;
    QVector<Interrupted> found;
};
