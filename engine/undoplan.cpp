/*
 * Turns a run's done steps into the plan that reverses them, and afterwards works out which of
 * them are still done. build() walks the steps from last to first and notes, for each undo step,
 * the run step it takes back. remainingDone() reads that same list to clear what the undo
 * achieved, so the list must match the undo's steps index for index.
 */
#include "engine/undoplan.h"

#include "engine/filerenamer.h"
#include "platform/platform.h"

namespace UndoPlan {

// A swap of a and b through t runs as a to t, b to a, t to b. Taken backwards it gives b to t, a
// to b, t to a, and revertedSteps is 2, 1, 0.
RenamePlan build(const RenamePlan &plan, const std::vector<bool> &done, QVector<int> *revertedSteps,
    const QVector<Platform::FileIdentity> &identities)
{
    using Move = RenamePlan::Move;
    const QVector<RenamePlan::Item> &items = plan.items();
    const QVector<RenamePlan::Step> &steps = plan.steps();
    const auto isDone
        = [&](qsizetype step) { return size_t(step) < done.size() && done[size_t(step)]; };

    // Which run items were moved on from their temporary name.
    std::vector<bool> closed(size_t(items.size()), false);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).move == Move::FromTemporary && isDone(i))
            closed[size_t(steps.at(i).item)] = true;
    }

    QVector<RenamePlan::Item> undoItems;
    QVector<RenamePlan::Step> undoSteps;
    QVector<int> reverted;
    undoItems.reserve(items.size());
    undoSteps.reserve(steps.size());
    reverted.reserve(steps.size());
    QVector<int> undoItemOf(items.size(), -1);
    const auto addItem = [&](const RenamePlan::Item &item, const QString &from, const QString &to,
                             const QString &temporary) {
        RenamePlan::Item &back = undoItems.emplace_back();
        back.folder = item.folder;
        back.folderIdentity = item.folderIdentity;
        back.oldName = from;
        back.newName = to;
        back.temporaryName = temporary;
        // The index comes from the item's address, so item must refer into items and not to a
        // copy. Past the end of identities, value() gives a default identity.
        back.fileIdentity = identities.value(&item - items.constData());
        return int(undoItems.size() - 1);
    };
    bool inCycle = false;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        if (!isDone(i))
            continue;
        const RenamePlan::Step &step = steps.at(i);
        const RenamePlan::Item &item = items.at(step.item);
        if (!item.folderIdentity.valid)
            continue;
        switch (step.move) {
        case Move::Direct:
            // Where the cycle never closed, inCycle is false and its middle steps go back as steps
            // of their own.
            undoSteps.append({ addItem(item, item.newName, item.oldName, QString()), Move::Direct,
                inCycle && step.continuesCycle });
            break;
        case Move::FromTemporary:
            // The closed cycle opens again where it closed: this file is parked first.
            undoItemOf[step.item] = addItem(item, item.newName, item.oldName, item.temporaryName);
            undoSteps.append({ undoItemOf[step.item], Move::ToTemporary, false });
            inCycle = true;
            break;
        case Move::ToTemporary:
            if (closed[size_t(step.item)]) {
                undoSteps.append({ undoItemOf[step.item], Move::FromTemporary, true });
                inCycle = false;
            } else if (Platform::fileIdentity(
                           FileRenamer::joinPath(item.folder, item.temporaryName))
                           .valid) {
                // Parked and never moved on, nor back: the run could do neither.
                undoSteps.append({ addItem(item, item.temporaryName, item.oldName, QString()),
                    Move::Direct, false });
            } else {
                // Nothing is parked there any more, so no undo step is made and none may be
                // entered in reverted.
                continue;
            }
            break;
        }
        reverted.append(int(i));
    }
    if (revertedSteps)
        *revertedSteps = reverted;
    return RenamePlan(std::move(undoItems), std::move(undoSteps));
}

// With three done steps, revertedSteps 2, 1, 0 and only the undo's first step done, step 2 is
// cleared while 0 and 1 stay done. An undo step without an entry in undoDone takes nothing back.
std::vector<bool> remainingDone(const std::vector<bool> &runDone, const QVector<int> &revertedSteps,
    const std::vector<bool> &undoDone)
{
    std::vector<bool> done = runDone;
    for (qsizetype i = 0; i < revertedSteps.size() && size_t(i) < undoDone.size(); ++i) {
        if (undoDone[size_t(i)] && size_t(revertedSteps.at(i)) < done.size())
            done[size_t(revertedSteps.at(i))] = false;
    }
    return done;
}

} // namespace UndoPlan
