/*
 * Creates a uniquely named folder and deletes its whole tree on destruction.
 */
#include "workfolder.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>

namespace Bench {

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    // std::remove takes files and empty folders alike; the first failure returns -1, which ends
    // the walk.
    return std::remove(path) == 0 ? 0 : -1;
}

} // namespace

WorkFolder::WorkFolder(const QString &base)
{
    // mkdtemp overwrites the X's in this buffer. If it fails, root stays empty and isValid() is
    // false.
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/parlevo-bench-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        root = QFile::decodeName(pattern);
}

WorkFolder::~WorkFolder()
{
    if (isValid() && !removeTree(root))
        std::fprintf(stderr, "parlevo-bench: could not remove all of %s\n", qPrintable(root));
}

bool removeTree(const QString &path)
{
    // Depth first, so that each folder is empty when its turn comes.
    return ::nftw(QFile::encodeName(path).constData(), removeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

} // namespace Bench
