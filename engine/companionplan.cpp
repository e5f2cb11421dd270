#include "engine/companionplan.h"

#include "engine/companionunits.h"
#include "engine/foldercontents.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

using Status = RenamePlan::Status;

bool fails(Status status)
{
    return status != Status::Rename && status != Status::Unchanged;
}

} // namespace

CompanionPlan::CompanionPlan(
    QVector<RenameRequest> rows, const CompanionUnits &units, const QStringList &sidecarExtensions)
    : requests(std::move(rows))
    , units(units)
    , extensions(sidecarExtensions)
    , rowCount(int(requests.size()))
{
    // Rows of one folder share its text and mostly come together: the folder is looked up only
    // when it changes.
    QHash<QString, int> folderNumbers;
    const QString *lastFolder = nullptr;
    int folder = -1;
    moving.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        RenameRequest &request = requests[row];
        request.followsRow = units.leaderOf(row);
        if (!lastFolder
            || !(lastFolder->isSharedWith(request.folder) || *lastFolder == request.folder)) {
            const auto found = folderNumbers.constFind(request.folder);
            if (found != folderNumbers.cend()) {
                folder = found.value();
            } else {
                folder = int(folderRows.size());
                folderNumbers.insert(request.folder, folder);
                folderRows.push_back(row);
            }
            lastFolder = &request.folder;
        }
        // Only sidecars are ever followed: only they need telling apart from the listed ones.
        if (CompanionUnits::isSidecar(request.oldName, extensions))
            listed.insert({ folder, request.oldName });
        if (request.followsRow < 0 && request.newName != request.oldName)
            moving.insert({ folder, CompanionUnits::baseOf(request.oldName, extensions) }, row);
    }
}

// The unlisted sidecars of the units whose leader is renamed, appended to the requests, each
// following its leader.
void CompanionPlan::addSidecars(FolderContents &contents)
{
    if (moving.isEmpty())
        return;
    // Found first and appended after, while no reference into the requests is held.
    struct Found
    {
        int leader;
        QString name;
    };
    std::vector<Found> found;
    const auto follow = [&](int folder, const QString &name, int leader) {
        if (listed.contains({ folder, name }))
            return;
        found.push_back({ leader, name });
        listed.insert({ folder, found.back().name });
    };
    std::vector<bool> read(folderRows.size(), false);
    for (auto unit = moving.cbegin(); unit != moving.cend(); ++unit) {
        const int folder = unit.key().folder;
        const QString &folderName = requests.at(folderRows.at(size_t(folder))).folder;
        if (read[size_t(folder)])
            continue;
        if (const QSet<QString> *names = contents.allNames(folderName)) {
            // A folder read whole: one pass over its sidecars.
            read[size_t(folder)] = true;
            for (const QString &name : *names) {
                if (!CompanionUnits::isSidecar(name, extensions))
                    continue;
                const int leader
                    = moving.value({ folder, CompanionUnits::baseOf(name, extensions) }, -1);
                if (leader >= 0)
                    follow(folder, name, leader);
            }
            continue;
        }
        // A few files of a folder: their sidecars' possible names, one by one.
        QStringList stems{ unit.key().text.toString() };
        stems.append(requests.at(unit.value()).oldName);
        for (const int member : units.membersOf(unit.value())) {
            if (!CompanionUnits::isSidecar(requests.at(member).oldName, extensions))
                stems.append(requests.at(member).oldName);
        }
        for (const QString &stem : std::as_const(stems)) {
            for (const QString &extension : extensions) {
                for (const QString &spelling : { extension, extension.toUpper() }) {
                    const QString name = stem + QLatin1Char('.') + spelling;
                    if (contents.contains(folderName, name))
                        follow(folder, name, unit.value());
                }
            }
        }
    }
    requests.reserve(requests.size() + qsizetype(found.size()));
    for (const Found &sidecar : found) {
        const RenameRequest &lead = requests.at(sidecar.leader);
        const qsizetype baseLength = CompanionUnits::baseOf(sidecar.name, extensions).size();
        RenameRequest request{ lead.folder, sidecar.name,
            CompanionUnits::followerName(lead.oldName, lead.newName, baseLength, sidecar.name),
            lead.folderIdentity };
        request.followsRow = sidecar.leader;
        requests.append(std::move(request));
    }
}

RenamePlan CompanionPlan::build(QVector<RenameRequest> rows, const CompanionUnits &units,
    const RuleChainOptions &options, FolderContents &contents, FileRenamer::NameRules rules)
{
    return CompanionPlan(std::move(rows), units, options.sidecarExtensions)
        .build(options, contents, rules);
}

RenamePlan CompanionPlan::build(
    const RuleChainOptions &options, FolderContents &contents, FileRenamer::NameRules rules)
{
    addSidecars(contents);
    const auto unitOf = [this](qsizetype i) {
        const int leader = requests.at(i).followsRow;
        return leader < 0 ? int(i) : leader;
    };

    // A unit with a file that fails keeps all its files where they are, which may fail others
    // in turn: planned again until no unit fails anew. Each round stops at least one unit.
    const QVector<RenameRequest> wanted = requests;
    QHash<int, int> failedUnits; // unit -> the item that failed it
    QHash<int, RenamePlan::Item> ownFailures; // items that failed by themselves, as they did
    RenamePlan plan;
    for (;;) {
        plan = RenamePlan::build(requests, contents, options, rules);
        bool more = false;
        for (qsizetype i = 0; i < plan.items().size(); ++i) {
            const RenamePlan::Item &item = plan.items().at(i);
            // A file numbered or kept by itself would leave its unit's base.
            const bool strays = item.resolution != RenamePlan::Resolution::None
                && !failedUnits.contains(unitOf(i));
            if ((!fails(item.status) && !strays) || ownFailures.contains(int(i)))
                continue;
            ownFailures.insert(int(i), item);
            if (!failedUnits.contains(unitOf(i)))
                failedUnits.insert(unitOf(i), int(i));
            more = true;
        }
        if (!more || failedUnits.isEmpty())
            break;
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (failedUnits.contains(unitOf(i)))
                requests[i].newName = requests.at(i).oldName;
        }
    }
    // Every unit moves whole: the plan stands as it is.
    if (failedUnits.isEmpty())
        return plan;
    QVector<RenamePlan::Item> items = plan.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        RenamePlan::Item &item = items[i];
        const auto failed = failedUnits.constFind(unitOf(i));
        if (failed == failedUnits.cend())
            continue;
        const auto own = ownFailures.constFind(int(i));
        if (own != ownFailures.cend()) {
            // One that strayed from the base did so because its name was taken.
            item.status = fails(own->status) ? own->status : Status::TargetExists;
            item.invalid = own->invalid;
            item.conflictRow = own->conflictRow;
        } else if (wanted.at(i).newName != item.oldName) {
            item.status = Status::CompanionFailed;
            item.conflictRow = failed.value();
        }
        // The names as the chain gave them, so the row shows what was meant.
        item.newName = wanted.at(i).newName;
        item.resolution = RenamePlan::Resolution::None;
    }
    return RenamePlan(std::move(items), plan.steps());
}
