#pragma once

#include "engine/filerenamer.h"
#include "engine/renameplan.h"
#include "rules/rulechainoptions.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <vector>

class CompanionUnits;
class FolderContents;

// The plan of a run in which companion files move together (see CompanionUnits). The listed
// rows are items 0 to rows - 1 as in RenamePlan::build; the unlisted sidecars of each unit whose
// leader is renamed follow as further items, each to the unit's new base name with its own
// extension. Item::followsRow names the leader's row for every other file of a unit.
//
// A unit is renamed whole, to one base, or not at all: when one of its files cannot be renamed,
// or the options' answer to a taken name would give it another base (a number, or its old name),
// the others stay and fail as CompanionFailed, pointing at that file, and so do the rows whose
// targets they would have freed.
//
// Made in two steps: what the rows alone tell (which units move), while the folders are still
// being read; then the plan, with what the folders hold.
class CompanionPlan
{
public:
    // rows are the listed rows' requests, named; units and sidecarExtensions outlive the object.
    CompanionPlan(QVector<RenameRequest> rows, const CompanionUnits &units,
        const QStringList &sidecarExtensions);

    RenamePlan build(const RuleChainOptions &options, FolderContents &contents,
        FileRenamer::NameRules rules = FileRenamer::hostRules);

    // Both steps at once.
    static RenamePlan build(QVector<RenameRequest> rows, const CompanionUnits &units,
        const RuleChainOptions &options, FolderContents &contents,
        FileRenamer::NameRules rules = FileRenamer::hostRules);

private:
    // A unit's key among the moving ones, or a listed sidecar's: its folder, numbered, and its
    // base or name.
    struct Key
    {
        int folder;
        QStringView text;
        bool operator==(const Key &other) const
        {
            return folder == other.folder && text == other.text;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHash(key.text, seed) ^ (size_t(key.folder) * 0x9e3779b97f4a7c15ULL);
        }
    };
    void addSidecars(FolderContents &contents);

    QVector<RenameRequest> requests;
    const CompanionUnits &units;
    const QStringList &extensions;
    int rowCount = 0;
    std::vector<int> folderRows; // a row of each folder, in the order numbered
    QHash<Key, int> moving; // the leaders of the units that move
    QSet<Key> listed; // the listed sidecars
};
