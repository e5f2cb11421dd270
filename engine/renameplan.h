#pragma once

#include "engine/filerenamer.h"
#include "platform/platform.h"
#include "rules/rulechainoptions.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

class FolderContents;

// One listed file and the name the rule chain gives it: what a plan is made of.
struct RenameRequest
{
    QString folder; // as FileRenamer::splitPath gives it
    QString oldName;
    QString newName;
    Platform::FileIdentity folderIdentity; // the folder as listed; invalid: not checked
    // The user's own name for the row; when set it is the new name, and the chain's is not read.
    QString handName{};
    int followsRow = -1; // a companion file: the request it moves with (Item::followsRow)
};
// Moved in memory as it is when a long list of requests grows.
Q_DECLARE_TYPEINFO(RenameRequest, Q_RELOCATABLE_TYPE);

// The plan of a rename run: for every listed file what will happen to it, and the order of the
// renames that makes every target free when its turn comes.
//
// The first row to claim a new name in a folder keeps it. A target held by another listed file
// that moves away in the same run is no conflict: a chain (a shift) is renamed from its far end,
// and a cycle (a swap, a rotation) parks one file under a temporary name in the same folder, so
// every step is a rename that never replaces anything. A target held by a file that stays, inside
// or outside the list, fails the row, and with it every row whose target it would have freed.
//
// What happens to a row whose new name is taken is the chain's choice (RuleChainOptions):
// - MarkConflict: the row fails as above.
// - AddNumber: the rows that can have their names take them first, in list order; then each row
//   whose name is taken gets, in list order, the first number (NumberPattern) that makes a name
//   held by no file outside the list, claimed by no other row and held by no listed file that
//   keeps its name. A numbered name that cannot stand in the folder fails the row.
// - LeaveUnchanged: a row that would fail for a taken name keeps its name and is Unchanged.
class RenamePlan
{
    Q_DECLARE_TR_FUNCTIONS(RenamePlan)

public:
    enum class Status : quint8 {
        Rename, // will be renamed
        Unchanged, // the new name is the old one; nothing to do
        InvalidName, // the new name cannot stand as a file name of the folder: see Item::invalid
        DuplicateName, // an earlier row claims the same new name (Item::conflictRow)
        TargetExists, // a file of the new name exists and stays (listed: Item::conflictRow)
        Missing, // the file no longer exists
        FolderChanged, // the folder's path now names another folder, or a link
        CompanionFailed // a file that moves with it cannot be renamed (Item::conflictRow)
    };
    enum class Invalid : quint8 {
        None,
        Empty,
        Dots, // "." or ".."
        Separator, // holds a "/" (or a NUL)
        Reserved, // a character or device name the system refuses (Windows)
        TooLong,
        NotEncodable, // cannot be written in the file system's encoding
        OldName // the stored path names no file (empty or dotted name)
    };
    enum class Move : quint8 {
        Direct, // old name -> new name
        ToTemporary, // old name -> temporary name, opening a cycle
        FromTemporary // temporary name -> new name, closing it
    };

    enum class Resolution : quint8 {
        None,
        Numbered, // newName is wantedName with a number
        Kept // the file keeps its name (newName is oldName), as wantedName is taken
    };

    struct Item
    {
        QString folder;
        QString oldName;
        QString newName;
        QString wantedName; // the name asked for, where the plan gives another (resolution)
        QString temporaryName; // where a cycle parks the file; empty for all others
        Platform::FileIdentity folderIdentity;
        // The file's own identity where a journal recorded it (undo, recovery): a step refuses
        // another file found under the item's name.
        Platform::FileIdentity fileIdentity;
        int conflictRow = -1;
        int followsRow = -1; // a companion file: the listed row it moves with
        Status status = Status::Rename;
        Invalid invalid = Invalid::None;
        Resolution resolution = Resolution::None;
        bool byHand = false; // the new name is the user's own (RenameRequest::handName)
    };
    struct Step
    {
        int item = 0;
        Move move = Move::Direct;
        // Part of the cycle an earlier step opened: a cancel waits until the cycle is closed.
        bool continuesCycle = false;
    };

    RenamePlan() = default;
    // A plan of given steps, for a run that is not worked out from rows (an undo).
    RenamePlan(QVector<Item> items, QVector<Step> steps);

    // Works out statuses and steps; asks contents for every name it needs to know about. Item i
    // of the plan is request i. Requests handed over (moved in) are freed as soon as the items
    // hold what they need of them, before the plan's own tables are made.
    static RenamePlan build(QVector<RenameRequest> requests, FolderContents &contents,
        FileRenamer::NameRules rules = FileRenamer::hostRules);
    // As above, with the chain's choice for a taken name.
    static RenamePlan build(QVector<RenameRequest> requests, FolderContents &contents,
        const RuleChainOptions &options, FileRenamer::NameRules rules = FileRenamer::hostRules);
    // As above, from the items themselves: each with folder, oldName, newName (the user's own
    // name where byHand), byHand and folderIdentity set, and the rest as a new Item has it. Spares
    // a long list the requests' copy of every row.
    static RenamePlan buildFromItems(QVector<Item> items, FolderContents &contents,
        const RuleChainOptions &options, FileRenamer::NameRules rules = FileRenamer::hostRules);

    const QVector<Item> &items() const { return planItems; }
    const QVector<Step> &steps() const { return planSteps; }
    int count(Status status) const { return statusCounts[int(status)]; }
    // The rows to rename under a numbered name (counted with Status::Rename too).
    int numberedCount() const { return numbered; }

    // The names a step renames from and to.
    const QString &source(const Step &step) const;
    const QString &target(const Step &step) const;

    // Why an item will not be renamed as shown, in one translated sentence; empty for Rename
    // and Unchanged.
    QString reason(int item) const;
    // What the user should know of an item the plan renames or keeps otherwise than asked
    // (numbered, kept, named by hand), in one translated sentence; empty for all others.
    QString note(int item) const;

private:
    void countStatuses();

    QVector<Item> planItems;
    QVector<Step> planSteps;
    int statusCounts[8] = {};
    int numbered = 0;
};
