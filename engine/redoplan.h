#pragma once

#include "engine/renamejournal.h"
#include "engine/renameplan.h"

#include <QVector>

// What a redo asks for: every file a run renamed, from its old name to the new name the run gave
// it, in the run's order. The requests go through RenamePlan::build as a run's rows do, so a name
// taken since (or a file gone) is refused for that file alone, and the cycles are worked out
// again.
namespace RedoPlan {

QVector<RenameRequest> requests(const RenameJournal &run);

} // namespace RedoPlan
