#pragma once

#include "engine/renamejournal.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>

// The folder of rename journals, "journal/" in the data directory, beside "config/" and "logs/".
// Each journal is one file "<start time in ms>-<n>.journal", so the names sort by age. What is
// written is flushed to the disk, the file and the folder, before a call returns.
class JournalStore
{
    Q_DECLARE_TR_FUNCTIONS(JournalStore)

public:
    // The runs that can be undone, one after the other.
    static constexpr int keptRuns = 20;
    // A journal larger than this is refused unread: a run of half a million files needs less.
    static constexpr qint64 maxJournalBytes = 100 * 1024 * 1024;

    // folder: where the journals live; empty for the data directory's "journal/".
    explicit JournalStore(const QString &folder = QString());

    const QString &folder() const { return folderPath; }

    // What the head and the end of a journal file say, without reading its plan.
    struct Summary
    {
        QString name; // the file name inside the folder
        RenameJournal::Kind kind = RenameJournal::Kind::Run;
        RenameJournal::State state = RenameJournal::State::Unfinished;
        qint64 startedMs = 0;
        int renamedFiles = 0; // Finished runs only
        bool readable = false; // the head is a journal's head of this version
    };
    // Every journal of the folder, oldest first.
    QVector<Summary> list() const;
    // The newest finished run with renamed files that has not been undone; name empty if none.
    Summary lastUndoable() const;
    // Every such run, newest first: what undos one after the other would take back.
    QVector<Summary> undoable() const;
    // The run a redo carries out again: of the runs undone since the newest one still standing
    // (lastUndoable), the one undone last, which is the oldest of them. Name empty if none; a
    // new run after an undo leaves nothing to redo.
    Summary lastRedoable() const;

    // Writes a new journal holding text and syncs it; returns its name. On failure returns an
    // empty name, leaves no file behind and sets error to a translated sentence saying why.
    QString create(qint64 startedMs, const QByteArray &text, QString *error);
    // Appends text to a journal and syncs it; false when it could not.
    bool append(const QString &name, const QByteArray &text, QString *error = nullptr) const;
    // Reads and checks a journal; false with the reason (for the log) when it does not read, is
    // not a regular file (a link, a device) or is larger than maxJournalBytes.
    bool read(const QString &name, RenameJournal &journal, QString *error) const;
    // The text of a journal, read as read() reads it, without checking it.
    bool readText(const QString &name, QByteArray &text, QString *error) const;
    bool remove(const QString &name) const;
    // Cuts a journal to its first size bytes (a cut-off or damaged end) and syncs it; a journal
    // no longer than that is left as it is.
    bool cut(const QString &name, qsizetype size, QString *error = nullptr) const;
    // Renames a journal that does not read to "<name>.broken", so it is reported only once.
    void setAside(const QString &name) const;
    // Keeps the newest keptRuns run journals (and every unfinished one) and deletes older ones
    // and set-aside ones beyond keptRuns. Undo journals are left to their settlement.
    void prune() const;

    // For tests: called before every change to a journal file (a new one, an append, a cut, a
    // removal) with the journal's name. Returning false makes that change fail as a full disk
    // would, so a test can stop the program's writes at an exact point. Set while no run is under
    // way.
    static void setWriteHook(std::function<bool(const QString &name)> hook);

private:
    QString pathOf(const QString &name) const;

    QString folderPath; // ends in "/"
};
