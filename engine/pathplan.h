#pragma once

#include "engine/renameplan.h"
#include "platform/platform.h"

#include <QList>
#include <QStringList>

#include <functional>

// The plan for a list of files given by their paths, as the rows of a list hold them: row i is
// paths[i], listed from the folder of identity folders[i] (may be shorter: not checked), and gets
// the name newName(path, name, i, folderRow) gives, folderRow being its place among the paths
// of its folder, counted from 0. The folders are read on another thread while the names are
// worked out.
namespace PathPlan {

using NameFunction
    = std::function<QString(const QString &path, const QString &name, int row, int folderRow)>;

RenamePlan build(const QStringList &paths, const QList<Platform::FileIdentity> &folders,
    const NameFunction &newName);

} // namespace PathPlan
