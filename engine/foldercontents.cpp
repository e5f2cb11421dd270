#include "engine/foldercontents.h"

#include "engine/filerenamer.h"

namespace {

// From this many names on, listing the folder once costs less than a look-up per name.
constexpr int namesWorthListing = 16;

} // namespace

FolderContents::~FolderContents() = default;

DiskFolderContents::Folder &DiskFolderContents::folderAt(const QString &path)
{
    return folders[path];
}

void DiskFolderContents::expect(const QString &folder, int names)
{
    Folder &entry = folderAt(folder);
    if (!entry.listed && names >= namesWorthListing) {
        entry.names.reserve(names);
        entry.listed = Platform::listFolderNames(folder, entry.names);
    }
}

bool DiskFolderContents::contains(const QString &folder, const QString &name)
{
    const Folder &entry = folderAt(folder);
    if (entry.listed)
        return entry.names.contains(name);
    return Platform::fileIdentity(FileRenamer::joinPath(folder, name)).valid;
}

int DiskFolderContents::nameLimit(const QString &folder)
{
    Folder &entry = folderAt(folder);
    if (entry.nameLimit < 0)
        entry.nameLimit = Platform::RenameFolder(folder).maxFileNameLength();
    return entry.nameLimit;
}

bool DiskFolderContents::isSameEntry(
    const QString &folder, const QString &name, const QString &other)
{
    const Platform::FileIdentity first = Platform::fileIdentity(FileRenamer::joinPath(folder, name));
    return first.valid && first == Platform::fileIdentity(FileRenamer::joinPath(folder, other));
}

Platform::FileIdentity DiskFolderContents::identity(const QString &folder)
{
    Folder &entry = folderAt(folder);
    if (!entry.identityRead) {
        entry.identity = Platform::fileIdentity(folder);
        entry.identityRead = true;
    }
    return entry.identity;
}

void DiskFolderContents::prefetch(const QVector<QString> &fileFolders)
{
    // The files of a folder mostly come one after the other: counted by runs, each folder is
    // looked up once a run.
    QHash<QString, int> counts;
    for (qsizetype first = 0, next = 0; first < fileFolders.size(); first = next) {
        while (next < fileFolders.size() && fileFolders.at(next) == fileFolders.at(first))
            ++next;
        counts[fileFolders.at(first)] += int(next - first);
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        identity(it.key());
        expect(it.key(), 2 * it.value());
    }
}
