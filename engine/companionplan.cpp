#include "engine/companionplan.h"

#include "engine/companionunits.h"
#include "engine/foldercontents.h"

#include <QHash>
#include <QSet>

namespace {

using Status = RenamePlan::Status;

// The unlisted sidecars of the units whose leader is renamed, appended to requests.
void addSidecars(QVector<RenameRequest> &requests, QVector<int> &unitOf, int rows,
    const CompanionUnits &units, const QStringList &extensions, FolderContents &contents)
{
    // Units that move, by folder and base.
    QHash<QString, QHash<QStringView, int>> moving;
    for (int row = 0; row < rows; ++row) {
        const RenameRequest &request = requests.at(row);
        if (units.leaderOf(row) < 0 && request.newName != request.oldName)
            moving[request.folder].insert(CompanionUnits::baseOf(request.oldName, extensions), row);
    }
    QSet<QString> listed; // folder, NUL, name of each listed file of a moving unit's folder
    for (int row = 0; row < rows; ++row) {
        if (moving.contains(requests.at(row).folder))
            listed.insert(requests.at(row).folder + QChar(0) + requests.at(row).oldName);
    }
    const auto follow = [&](const QString &folder, const QString &name, int leader) {
        if (listed.contains(folder + QChar(0) + name))
            return;
        listed.insert(folder + QChar(0) + name);
        const RenameRequest &lead = requests.at(leader);
        const qsizetype baseLength = CompanionUnits::baseOf(name, extensions).size();
        RenameRequest sidecar{ folder, name,
            CompanionUnits::followerName(lead.oldName, lead.newName, baseLength, name),
            lead.folderIdentity };
        requests.append(std::move(sidecar));
        unitOf.append(leader);
    };
    for (auto folder = moving.cbegin(); folder != moving.cend(); ++folder) {
        if (const QSet<QString> *names = contents.allNames(folder.key())) {
            // A folder read whole: one pass over its sidecars.
            for (const QString &name : *names) {
                if (!CompanionUnits::isSidecar(name, extensions))
                    continue;
                const int leader = folder->value(CompanionUnits::baseOf(name, extensions), -1);
                if (leader >= 0)
                    follow(folder.key(), name, leader);
            }
            continue;
        }
        // A few files of a folder: their sidecars' possible names, one by one.
        for (auto unit = folder->cbegin(); unit != folder->cend(); ++unit) {
            QStringList stems{ unit.key().toString() };
            stems.append(requests.at(unit.value()).oldName);
            for (const int member : units.membersOf(unit.value())) {
                if (!CompanionUnits::isSidecar(requests.at(member).oldName, extensions))
                    stems.append(requests.at(member).oldName);
            }
            for (const QString &stem : std::as_const(stems)) {
                for (const QString &extension : extensions) {
                    for (const QString &spelling : { extension, extension.toUpper() }) {
                        const QString name = stem + QLatin1Char('.') + spelling;
                        if (contents.contains(folder.key(), name))
                            follow(folder.key(), name, unit.value());
                    }
                }
            }
        }
    }
}

bool fails(Status status)
{
    return status != Status::Rename && status != Status::Unchanged;
}

} // namespace

namespace CompanionPlan {

RenamePlan build(const QVector<RenameRequest> &rows, const CompanionUnits &units,
    const RuleChainOptions &options, FolderContents &contents, FileRenamer::NameRules rules)
{
    const QStringList &sidecarExtensions = options.sidecarExtensions;
    const int rowCount = int(rows.size());
    QVector<RenameRequest> requests = rows;
    QVector<int> unitOf(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        const int leader = units.leaderOf(row);
        unitOf[row] = leader < 0 ? row : leader;
    }
    addSidecars(requests, unitOf, rowCount, units, sidecarExtensions, contents);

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
                && !failedUnits.contains(unitOf.at(i));
            if ((!fails(item.status) && !strays) || ownFailures.contains(int(i)))
                continue;
            ownFailures.insert(int(i), item);
            if (!failedUnits.contains(unitOf.at(i)))
                failedUnits.insert(unitOf.at(i), int(i));
            more = true;
        }
        if (!more || failedUnits.isEmpty())
            break;
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (failedUnits.contains(unitOf.at(i)))
                requests[i].newName = requests.at(i).oldName;
        }
    }
    QVector<RenamePlan::Item> items = plan.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        RenamePlan::Item &item = items[i];
        if (unitOf.at(i) != i)
            item.followsRow = unitOf.at(i);
        const auto failed = failedUnits.constFind(unitOf.at(i));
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

} // namespace CompanionPlan
