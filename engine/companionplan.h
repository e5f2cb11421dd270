#pragma once

#include "engine/filerenamer.h"
#include "engine/renameplan.h"
#include "rules/rulechainoptions.h"

#include <QStringList>
#include <QVector>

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
namespace CompanionPlan {

RenamePlan build(const QVector<RenameRequest> &rows, const CompanionUnits &units,
    const RuleChainOptions &options, FolderContents &contents,
    FileRenamer::NameRules rules = FileRenamer::hostRules);

} // namespace CompanionPlan
