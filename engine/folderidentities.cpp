#include "engine/folderidentities.h"

#include "engine/filerenamer.h"

#include <algorithm>

namespace {

// Below this many files a look-up each costs less than reading the folder.
constexpr qsizetype filesWorthListing = 16;
// A folder with many more entries than files asked about is read no further than this many a
// file: a handful of files from a folder of a million are looked up by themselves.
constexpr qsizetype entriesPerFile = 8;
constexpr qsizetype entriesAtLeast = 256;

} // namespace

void FolderIdentities::reset(
    const QString &folder, qsizetype files, const Platform::FileIdentity &expected)
{
    folderPath = folder;
    entries.clear();
    listed = false;
    if (files < filesWorthListing)
        return;
    Platform::FileIdentity found;
    listed = Platform::listFolderIdentities(
                 folder, std::max(entriesAtLeast, files * entriesPerFile), entries, found)
        && (!expected.valid || found == expected);
    if (listed)
        return;
    entries.clear();
    // A folder that is gone has no entries: none of its files needs a look-up.
    listed = !Platform::fileIdentity(folder).valid;
}

Platform::FileIdentity FolderIdentities::identity(const QString &name) const
{
    if (listed) {
        const auto found = entries.constFind(name);
        if (found == entries.constEnd())
            return {};
        if (found->valid)
            return *found;
    }
    return Platform::fileIdentity(FileRenamer::joinPath(folderPath, name));
}

void FolderIdentities::renamed(const QString &from, const QString &to)
{
    if (!listed || from == to)
        return;
    const auto found = entries.find(from);
    // An entry renamed that the listing did not hold is looked up from now on.
    const Platform::FileIdentity identity = found == entries.end() ? Platform::FileIdentity()
                                                                   : *found;
    if (found != entries.end())
        entries.erase(found);
    entries.insert(to, identity);
}
