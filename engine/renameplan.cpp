#include "engine/renameplan.h"

#include "engine/foldercontents.h"
#include "engine/numberpattern.h"
#include "engine/plannameindex.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

using Status = RenamePlan::Status;
using Invalid = RenamePlan::Invalid;

// What the plan knows of one folder while it is built.
struct FolderState
{
    QHash<QString, qint64> nextNumbers; // a taken name -> the number to try next for it
    Platform::FileIdentity identity;
    int nameLimit = -1;
};

bool isEncodable(const QString &name, FileRenamer::NameRules rules)
{
    // A lone surrogate has no form in UTF-8, nor a sure one in a Windows name.
    if (!name.isValidUtf16())
        return false;
    const bool ascii
        = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii || rules == FileRenamer::NameRules::Windows)
        return true;
    QStringEncoder encoder(QStringEncoder::System, QStringEncoder::Flag::Stateless);
    const QByteArray encoded = encoder.encode(name);
    return !encoder.hasError();
}

Invalid invalidKind(const QString &name, FileRenamer::NameRules rules)
{
    if (name.isEmpty())
        return Invalid::Empty;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return Invalid::Dots;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return Invalid::Separator;
    if (!FileRenamer::isPlainName(name, rules))
        return Invalid::Reserved;
    if (!isEncodable(name, rules))
        return Invalid::NotEncodable;
    return Invalid::None;
}

// Why the item's new name cannot stand in its folder; Invalid::None when it can.
Invalid newNameFault(const RenamePlan::Item &item, FolderState &folder, FolderContents &contents,
    FileRenamer::NameRules rules)
{
    const Invalid kind = invalidKind(item.newName, rules);
    if (kind != Invalid::None)
        return kind;
    if (folder.nameLimit < 0)
        folder.nameLimit = contents.nameLimit(item.folder);
    // No encoding needs more than four bytes for one UTF-16 unit.
    if (item.newName.size() * 4 > folder.nameLimit
        && FileRenamer::encodedLength(item.newName, rules) > folder.nameLimit)
        return Invalid::TooLong;
    return Invalid::None;
}

// A name for parking a file of the folder (index folder, path folderPath) that no listed file
// holds or claims and no file outside the list has.
QString temporaryNameFor(const PlanNameIndex &listed, const PlanNameIndex &claimed, int folder,
    const QString &folderPath, FolderContents &contents)
{
    for (;;) {
        const QString name = QStringLiteral(".parlevo-")
            + QString::number(QRandomGenerator::global()->generate64(), 16)
            + QStringLiteral(".tmp");
        if (!listed.contains(folder, name) && !claimed.contains(folder, name)
            && !contents.contains(folderPath, name))
            return name;
    }
}

} // namespace

RenamePlan::RenamePlan(QVector<Item> items, QVector<Step> steps)
    : planItems(std::move(items))
    , planSteps(std::move(steps))
{
    countStatuses();
}

const QString &RenamePlan::source(const Step &step) const
{
    const Item &item = planItems.at(step.item);
    return step.move == Move::FromTemporary ? item.temporaryName : item.oldName;
}

const QString &RenamePlan::target(const Step &step) const
{
    const Item &item = planItems.at(step.item);
    return step.move == Move::ToTemporary ? item.temporaryName : item.newName;
}

RenamePlan RenamePlan::build(
    QVector<RenameRequest> requests, FolderContents &contents, FileRenamer::NameRules rules)
{
    return build(std::move(requests), contents, RuleChainOptions(), rules);
}

RenamePlan RenamePlan::build(QVector<RenameRequest> requests, FolderContents &contents,
    const RuleChainOptions &options, FileRenamer::NameRules rules)
{
    QVector<Item> items(requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const RenameRequest &request = requests.at(i);
        Item &item = items[i];
        item.folder = request.folder;
        item.oldName = request.oldName;
        item.byHand = !request.handName.isEmpty();
        item.newName = item.byHand ? request.handName : request.newName;
        item.folderIdentity = request.folderIdentity;
        item.followsRow = request.followsRow;
    }
    // A request handed over is freed before the plan's tables grow.
    requests = {};
    return buildFromItems(std::move(items), contents, options, rules);
}

RenamePlan RenamePlan::buildFromItems(QVector<Item> asked, FolderContents &contents,
    const RuleChainOptions &options, FileRenamer::NameRules rules)
{
    RenamePlan plan;
    plan.planItems = std::move(asked);
    QVector<Item> &items = plan.planItems;

    // Each item's folder as an index, found once per run of rows from one folder.
    QVector<int> folderOf(items.size());
    QHash<QString, int> folderIndex;
    std::vector<FolderState> folders;
    std::vector<int> namesAsked;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &folder = items.at(i).folder;
        if (i > 0 && folder == items.at(i - 1).folder) {
            folderOf[i] = folderOf[i - 1];
        } else {
            const auto found = folderIndex.constFind(folder);
            if (found != folderIndex.constEnd()) {
                folderOf[i] = found.value();
            } else {
                folderOf[i] = int(folders.size());
                folderIndex.insert(folder, folderOf[i]);
                folders.emplace_back();
                namesAsked.push_back(0);
            }
        }
        namesAsked[size_t(folderOf[i])] += 2;
    }
    for (auto it = folderIndex.cbegin(); it != folderIndex.cend(); ++it) {
        FolderState &state = folders[size_t(it.value())];
        contents.expect(it.key(), namesAsked[size_t(it.value())]);
        state.identity = contents.identity(it.key());
    }
    PlanNameIndex listed(items, &Item::oldName, folderOf, items.size()); // who holds a name
    PlanNameIndex claimed(items, &Item::newName, folderOf, items.size()); // who gets it first

    // 1. What each file is, by itself.
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        FolderState &folder = folders[size_t(folderOf[i])];
        if (invalidKind(item.oldName, rules) != Invalid::None) {
            item.status = Status::InvalidName;
            item.invalid = Invalid::OldName;
            continue;
        }
        listed.insert(int(i));
        if (!folder.identity.valid) {
            item.status = Status::Missing; // the folder itself is gone
        } else if (item.folderIdentity.valid && item.folderIdentity != folder.identity) {
            item.status = Status::FolderChanged;
        } else if (!contents.contains(item.folder, item.oldName)) {
            item.status = Status::Missing;
        } else if (item.newName == item.oldName) {
            item.status = Status::Unchanged;
        } else if ((item.invalid = newNameFault(item, folder, contents, rules)) != Invalid::None) {
            item.status = Status::InvalidName;
        }
    }

    // 2. The first row to claim a new name keeps it. Numbering waits until every row that can
    // have its own name has claimed it, so that no number takes a name a row asks for as it is.
    const bool numbering = options.whenTaken == RuleChainOptions::WhenTaken::AddNumber;
    // A name held by a file that stays where it is: outside the list, or listed and not moving.
    const auto heldByStayingFile = [&](const Item &item, int folder, const QString &name) {
        const int holder = listed.find(folder, name);
        if (holder >= 0) {
            const Status held = items.at(holder).status;
            return held != Status::Rename && held != Status::Missing;
        }
        return contents.contains(item.folder, name)
            && !(QString::compare(name, item.oldName, Qt::CaseInsensitive) == 0
                && contents.isSameEntry(item.folder, item.oldName, name));
    };
    QVector<int> toNumber;
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        if (item.status != Status::Rename)
            continue;
        const int folder = folderOf[i];
        const int claimedBy = claimed.find(folder, item.newName);
        if (numbering && (claimedBy >= 0 || heldByStayingFile(item, folder, item.newName))) {
            toNumber.append(int(i));
        } else if (claimedBy >= 0) {
            item.status = Status::DuplicateName;
            item.conflictRow = claimedBy;
        } else {
            claimed.insert(int(i));
        }
    }
    // Names only get taken as this goes on, so a number found taken never has to be tried
    // again: each taken name remembers where its numbers stopped.
    const NumberPattern pattern(options.numberPattern);
    for (const int i : std::as_const(toNumber)) {
        Item &item = items[i];
        FolderState &folder = folders[size_t(folderOf[i])];
        qint64 &next = folder.nextNumbers[item.newName];
        if (next == 0)
            next = pattern.first();
        QString numbered;
        do {
            numbered = pattern.apply(item.newName, next++);
        } while (claimed.contains(folderOf[i], numbered)
            || heldByStayingFile(item, folderOf[i], numbered));
        item.wantedName = std::exchange(item.newName, numbered);
        item.resolution = Resolution::Numbered;
        claimed.insert(i);
        // A file numbered before has its name already: it stays as it is.
        if (numbered == item.oldName)
            item.status = Status::Unchanged;
        else if ((item.invalid = newNameFault(item, folder, contents, rules)) != Invalid::None)
            item.status = Status::InvalidName;
    }

    // 3. Who holds each target: nobody, a file outside the list, a listed file that stays (both
    // fail the row), or a listed file that moves away (the row waits for it).
    QVector<int> waitsFor(items.size(), -1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        if (item.status != Status::Rename)
            continue;
        const int holder = listed.find(folderOf[i], item.newName);
        if (holder < 0) {
            if (contents.contains(item.folder, item.newName)
                && !(QString::compare(item.newName, item.oldName, Qt::CaseInsensitive) == 0
                    && contents.isSameEntry(item.folder, item.oldName, item.newName)))
                item.status = Status::TargetExists;
        } else if (items.at(holder).status == Status::Rename) {
            waitsFor[i] = holder;
        } else if (items.at(holder).status != Status::Missing) {
            item.status = Status::TargetExists;
            item.conflictRow = holder;
        }
    }

    // 4. The order. Every target is claimed once, so every file is waited for by one other at
    // most: the files that wait form chains and cycles. A chain runs from its free end back; a
    // chain that ends at a file that stays fails whole. Walked without recursion: a shift of
    // 100,000 files is one chain.
    enum : quint8 { Unvisited, OnPath, Done };
    std::vector<quint8> state(size_t(items.size()), Unvisited);
    std::vector<int> path;
    for (qsizetype start = 0; start < items.size(); ++start) {
        if (items.at(start).status != Status::Rename || state[size_t(start)] != Unvisited)
            continue;
        path.clear();
        int next = int(start);
        while (next >= 0 && items.at(next).status == Status::Rename
            && state[size_t(next)] == Unvisited) {
            state[size_t(next)] = OnPath;
            path.push_back(next);
            next = waitsFor[next];
        }
        if (next >= 0 && state[size_t(next)] == OnPath) {
            // A cycle: every file of it is on the path from where it closes.
            const auto first = std::find(path.begin(), path.end(), next);
            const int opener = *first;
            Item &parked = items[opener];
            parked.temporaryName
                = temporaryNameFor(listed, claimed, folderOf[opener], parked.folder, contents);
            plan.planSteps.append({ opener, Move::ToTemporary, false });
            for (auto it = path.end(); it != first + 1;)
                plan.planSteps.append({ *--it, Move::Direct, true });
            plan.planSteps.append({ opener, Move::FromTemporary, true });
            for (auto it = first; it != path.end(); ++it)
                state[size_t(*it)] = Done;
            path.erase(first, path.end());
            next = opener;
        }
        const bool blocked = next >= 0 && items.at(next).status != Status::Rename;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            state[size_t(*it)] = Done;
            if (blocked) {
                items[*it].status = Status::TargetExists;
                items[*it].conflictRow = waitsFor[*it];
            } else {
                plan.planSteps.append({ *it, Move::Direct, false });
            }
        }
    }
    if (options.whenTaken == RuleChainOptions::WhenTaken::LeaveUnchanged) {
        for (Item &item : items) {
            if (item.status != Status::DuplicateName && item.status != Status::TargetExists)
                continue;
            item.status = Status::Unchanged;
            item.resolution = Resolution::Kept;
            item.wantedName = std::exchange(item.newName, item.oldName);
            item.conflictRow = -1;
        }
    }
    plan.countStatuses();
    return plan;
}

void RenamePlan::countStatuses()
{
    std::fill(std::begin(statusCounts), std::end(statusCounts), 0);
    numbered = 0;
    for (const Item &item : std::as_const(planItems)) {
        ++statusCounts[int(item.status)];
        if (item.status == Status::Rename && item.resolution == Resolution::Numbered)
            ++numbered;
    }
}

QString RenamePlan::note(int index) const
{
    const Item &item = planItems.at(index);
    if (item.status != Status::Rename && item.status != Status::Unchanged)
        return QString();
    QStringList notes;
    if (item.byHand)
        notes.append(tr("Named by hand."));
    if (item.resolution == Resolution::Numbered)
        notes.append(tr("The name %1 is taken; numbered").arg(item.wantedName));
    else if (item.resolution == Resolution::Kept)
        notes.append(tr("The name %1 is taken; the file keeps its name.").arg(item.wantedName));
    return notes.join(QLatin1Char(' '));
}

QString RenamePlan::reason(int index) const
{
    const Item &item = planItems.at(index);
    const QString other
        = item.conflictRow >= 0 ? planItems.at(item.conflictRow).oldName : QString();
    switch (item.status) {
    case Status::Rename:
    case Status::Unchanged:
        return QString();
    case Status::DuplicateName:
        return tr("An earlier file of the list gets the same new name: %1").arg(other);
    case Status::TargetExists:
        if (item.conflictRow < 0)
            return tr("A file of the new name exists and is not in the list.");
        return tr("The new name is taken by a listed file that keeps its name: %1").arg(other);
    case Status::Missing:
        return tr("The file no longer exists.");
    case Status::FolderChanged:
        return tr("Its folder has been replaced since the file was added.");
    case Status::CompanionFailed:
        return tr("A file that moves with it cannot be renamed: %1").arg(other);
    case Status::InvalidName:
        break;
    }
    switch (item.invalid) {
    case Invalid::Empty:
        return tr("The new name is empty.");
    case Invalid::Dots:
        return tr("The new name \".\" or \"..\" is not a file name.");
    case Invalid::Separator:
        return tr("The new name holds a \"/\".");
    case Invalid::Reserved:
        return tr("The new name holds a character or a name the system does not allow.");
    case Invalid::TooLong:
        return tr("The new name is longer than the file system allows.");
    case Invalid::NotEncodable:
        return tr("The new name cannot be written in the file system's encoding.");
    case Invalid::OldName:
        return tr("The listed path does not name a file.");
    case Invalid::None:
        break;
    }
    return QString();
}
