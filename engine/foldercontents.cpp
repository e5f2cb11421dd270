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
    return Platform::fileIdentity(folder);
}
