#pragma once

#include "engine/renameplan.h"
#include "platform/platform.h"

#include <QVector>

#include <vector>

// The plan that takes the files of a run back to their old names: the steps that were done, in
// reverse order, each from its new name back to its old one, with the same rename that never
// replaces. A cycle the run closed is opened again through its temporary name; a file the run
// left parked under its temporary name goes from there to its old name.
namespace UndoPlan {

// plan: the run's plan as its journal holds it; done: per step, whether it was carried out;
// identities: per item, the file's identity the journal recorded (the undo's steps refuse any
// other file). The files of a folder whose identity the journal does not hold are left out: there
// is no telling whether the folder is still the one the run renamed in.
// revertedSteps receives, per step of the result, the run's step it takes back.
RenamePlan build(const RenamePlan &plan, const std::vector<bool> &done, QVector<int> *revertedSteps,
    const QVector<Platform::FileIdentity> &identities = {});

// The run's steps still done after an undo: those the undo's done steps took back are not.
std::vector<bool> remainingDone(const std::vector<bool> &runDone, const QVector<int> &revertedSteps,
    const std::vector<bool> &undoDone);

} // namespace UndoPlan
