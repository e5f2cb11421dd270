#pragma once

#include "engine/renameplan.h"

#include <QString>
#include <QVector>

#include <optional>

// The pairs files the crash and kill harnesses take: one "old<TAB>new" a line, the names in
// UTF-8, every file in one folder.
namespace PairsFile {

// The rename requests for the files of folder, in the order of the lines; a line without
// exactly one tab (the empty one at the end) is skipped. Nothing when the file cannot be read.
std::optional<QVector<RenameRequest>> read(const QString &path, const QString &folder);

} // namespace PairsFile
