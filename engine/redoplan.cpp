#include "engine/redoplan.h"

namespace RedoPlan {

QVector<RenameRequest> requests(const RenameJournal &run)
{
    QVector<RenameRequest> asked;
    asked.reserve(run.plan.items().size());
    for (const RenamePlan::Item &item : run.plan.items()) {
        // The folder as the run found it: a folder replaced since is refused, not renamed in.
        asked.append({ item.folder, item.oldName, item.newName, item.folderIdentity });
    }
    return asked;
}

} // namespace RedoPlan
