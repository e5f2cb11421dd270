#pragma once

#include "engine/renameplan.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// The record of one rename run, as its journal file holds it: the whole plan, written before the
// first step, then which steps were done and that the run finished.
//
// The file is UTF-8 text, one record a line, fields separated by tabs; a tab, a line break or a
// backslash inside a name is written as a backslash escape. The plan part starts with the format
// version and the counts of folders, items and steps, and ends with a checksum of everything
// before it. The end part is appended later: a "done" record (the renamed count, one digit per
// step, its own checksum), then "finished" with that count again, which the end of the file shows
// without reading the rest. An undo settled on the run writes the same group again with the steps
// it took back no longer done and, between the two, "settled" with the undo journal's name, so a
// settlement interrupted before its undo journal is removed is never applied twice; an undo that
// took the run back appends "undone". Before a change of letter case goes through a temporary
// name, a "via" record names the item and that name. An end group counts only once its "finished"
// is written; an end record that is cut off or damaged costs that record alone. A journal whose
// plan does not read is rejected whole; one without a readable end counts as interrupted.
class RenameJournal
{
    Q_DECLARE_TR_FUNCTIONS(RenameJournal)

public:
    static constexpr int formatVersion = 1;

    enum class Kind : quint8 {
        Run, // a run of the window
        Undo // the undo of a run; `reverts` names that run's journal
    };
    enum class State : quint8 {
        Unfinished, // no readable end: the run was interrupted, or is going on
        Finished,
        Undone // finished, and taken back since
    };

    Kind kind = Kind::Run;
    qint64 startedMs = 0; // milliseconds since the epoch, UTC
    QString reverts; // Undo: the file name of the journal whose run it takes back
    RenamePlan plan;
    // Per step, for an undo: the step of the reverted run that it takes back.
    QVector<int> revertedSteps;
    // Per item: the file's identity before the run. Recorded for the file a cycle parks, the one
    // case the names on disk cannot tell apart (a rotation looks the same before and after).
    QVector<Platform::FileIdentity> identities;
    // Per step, whether it was carried out; set when state is not Unfinished.
    std::vector<bool> done;
    State state = State::Unfinished;
    // The temporary names a change of letter case used, each written before the file got it: a
    // file found there belongs to that item.
    struct Detour
    {
        int item = 0;
        QString temporaryName;
    };
    QVector<Detour> detours;
    // The undo journals whose settlement the end holds.
    QStringList settledUndos;
    // The size of the text up to the last record that counts: anything after it is a cut-off
    // or damaged end that may be cut.
    qsizetype recordsEnd = 0;

    // The plan part of the file.
    QByteArray planText() const;
    // An end part: the steps done, the undo journal it settles (if any), and the finished mark.
    static QByteArray endText(const RenamePlan &plan, const std::vector<bool> &done,
        const QString &settledUndo = QString());
    static QByteArray undoneText();
    // A "via" record: the item's file is about to be moved to temporaryName.
    static QByteArray detourText(int item, const QString &temporaryName);

    // Reads a journal file's whole text into journal. Trusts nothing: on a wrong header, an
    // unknown version, a count or checksum that does not match, or a name that cannot be a file
    // name, returns false and sets error (not translated: it goes to the log).
    static bool parse(const QByteArray &text, RenameJournal &journal, QString *error);

    // From a journal that does not parse, the files its run may have parked: every item record
    // with a temporary name that reads on its own, with its folder record, its folder's identity
    // and its file's. Each comes with the file's identity, which alone may trust the record.
    struct Parked
    {
        RenamePlan::Item item;
        Platform::FileIdentity identity;
    };
    static QVector<Parked> parkedItems(const QByteArray &text);

    // The files that have their new name after the given steps were done.
    static int renamedFiles(const RenamePlan &plan, const std::vector<bool> &done);
};
