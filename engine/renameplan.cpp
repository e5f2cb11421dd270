#include "engine/renameplan.h"

#include "engine/foldercontents.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>

namespace {

using Status = RenamePlan::Status;
using Invalid = RenamePlan::Invalid;

// What the plan knows of one folder while it is built.
struct FolderState
{
    QHash<QString, int> listedNames; // old name -> the item that holds it
    QHash<QString, int> claimedNames; // new name -> the first item that claims it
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

QString temporaryNameFor(const FolderState &folder, const QString &folderPath,
    FolderContents &contents)
{
    for (;;) {
        const QString name = QStringLiteral(".parlevo-")
            + QString::number(QRandomGenerator::global()->generate64(), 16)
            + QStringLiteral(".tmp");
        if (!folder.listedNames.contains(name) && !folder.claimedNames.contains(name)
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

RenamePlan RenamePlan::build(const QVector<RenameRequest> &requests, FolderContents &contents,
    FileRenamer::NameRules rules)
{
    RenamePlan plan;
    QVector<Item> &items = plan.planItems;
    items.resize(requests.size());

    // Each item's folder as an index, found once per run of rows from one folder.
    QVector<int> folderOf(requests.size());
    QHash<QString, int> folderIndex;
    std::vector<FolderState> folders;
    std::vector<int> namesAsked;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const QString &folder = requests.at(i).folder;
        if (i > 0 && folder == requests.at(i - 1).folder) {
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
        state.listedNames.reserve(namesAsked[size_t(it.value())] / 2);
    }

    // 1. What each file is, by itself.
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const RenameRequest &request = requests.at(i);
        Item &item = items[i];
        item.folder = request.folder;
        item.oldName = request.oldName;
        item.newName = request.newName;
        item.folderIdentity = request.folderIdentity;
        FolderState &folder = folders[size_t(folderOf[i])];
        if (invalidKind(request.oldName, rules) != Invalid::None) {
            item.status = Status::InvalidName;
            item.invalid = Invalid::OldName;
            continue;
        }
        folder.listedNames.insert(request.oldName, int(i));
        if (!folder.identity.valid) {
            item.status = Status::Missing; // the folder itself is gone
        } else if (request.folderIdentity.valid && request.folderIdentity != folder.identity) {
            item.status = Status::FolderChanged;
        } else if (!contents.contains(request.folder, request.oldName)) {
            item.status = Status::Missing;
        } else if (request.newName == request.oldName) {
            item.status = Status::Unchanged;
        } else if ((item.invalid = invalidKind(request.newName, rules)) != Invalid::None) {
            item.status = Status::InvalidName;
        } else {
            if (folder.nameLimit < 0)
                folder.nameLimit = contents.nameLimit(request.folder);
            // No encoding needs more than four bytes for one UTF-16 unit.
            if (request.newName.size() * 4 > folder.nameLimit
                && FileRenamer::encodedLength(request.newName, rules) > folder.nameLimit) {
                item.status = Status::InvalidName;
                item.invalid = Invalid::TooLong;
            }
        }
    }

    // 2. The first row to claim a new name keeps it.
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        if (item.status != Status::Rename)
            continue;
        FolderState &folder = folders[size_t(folderOf[i])];
        const auto claimed = folder.claimedNames.constFind(item.newName);
        if (claimed != folder.claimedNames.constEnd()) {
            item.status = Status::DuplicateName;
            item.conflictRow = claimed.value();
        } else {
            folder.claimedNames.insert(item.newName, int(i));
        }
    }

    // 3. Who holds each target: nobody, a file outside the list, a listed file that stays (both
    // fail the row), or a listed file that moves away (the row waits for it).
    QVector<int> waitsFor(items.size(), -1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        if (item.status != Status::Rename)
            continue;
        const FolderState &folder = folders[size_t(folderOf[i])];
        const int holder = folder.listedNames.value(item.newName, -1);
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
                = temporaryNameFor(folders[size_t(folderOf[opener])], parked.folder, contents);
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
    plan.countStatuses();
    return plan;
}

void RenamePlan::countStatuses()
{
    std::fill(std::begin(statusCounts), std::end(statusCounts), 0);
    for (const Item &item : std::as_const(planItems))
        ++statusCounts[int(item.status)];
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
