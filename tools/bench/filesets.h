#pragma once

#include <QString>

namespace Bench {

// The photo tree of the main phases: count empty files IMG_000000.JPG and on, 100 per folder
// two levels down (root/set000/part0 ...); one in ten has an extension that the filter
// "*.jpg;*.png" does not take. Made with one openat per file in its folder, or as hard links to
// the files of such a tree at linkedTo (quicker still: no new inodes). False when a file could
// not be made.
bool createPhotoTree(const QString &root, int count, const QString &linkedTo = QString());

// The name of file i of that tree, relative to its root.
QString photoTreePath(int i);

} // namespace Bench
