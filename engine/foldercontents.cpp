/*
 * Answers what folders on disk hold from a cache with one entry per folder path. An entry is
 * filled piece by piece as questions come, or ahead of time by prefetch, which spreads many
 * folders over a few threads. Once expect or prefetch has listed a folder, contains and allNames
 * use that list; otherwise contains asks the disk on each call. A cached answer stays as read
 * until prefetch replaces the entry.
 */
#include "engine/foldercontents.h"

#include "engine/filerenamer.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

// From this many names on, listing the folder once costs less than a look-up per name.
constexpr int namesWorthListing = 16;
// Folders read ahead per thread, and the threads reading at most.
constexpr int foldersPerThread = 64;
// The division rounds down: 127 folders are read by one thread, 128 by two, 256 or more by four.
constexpr int readingThreadsAtMost = 4;

} // namespace

FolderContents::~FolderContents() = default;

// Creates an empty entry on first use. The reference is good only until another folder is added to
// the hash.
DiskFolderContents::Folder &DiskFolderContents::folderAt(const QString &path)
{
    return folders[path];
}

void DiskFolderContents::expect(const QString &folder, int names)
{
    Folder &entry = folderAt(folder);
    // A listing that fails leaves listed false, so contains goes on with single look-ups.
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

const QSet<QString> *DiskFolderContents::allNames(const QString &folder)
{
    const Folder &entry = folderAt(folder);
    return entry.listed ? &entry.names : nullptr;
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
    const Platform::FileIdentity first
        = Platform::fileIdentity(FileRenamer::joinPath(folder, name));
    // The valid check keeps two missing names from counting as one entry.
    return first.valid && first == Platform::fileIdentity(FileRenamer::joinPath(folder, other));
}

Platform::FileIdentity DiskFolderContents::identity(const QString &folder)
{
    Folder &entry = folderAt(folder);
    // A flag of its own lets an invalid identity be remembered too, without a second look-up.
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
    // For the folders A A B A the runs add 2, 1 and 1, so A ends at 3.
    for (qsizetype first = 0, next = 0; first < fileFolders.size(); first = next) {
        while (next < fileFolders.size() && fileFolders.at(next) == fileFolders.at(first))
            ++next;
        counts[fileFolders.at(first)] += int(next - first);
    }
    std::vector<std::pair<QString, int>> wanted;
    wanted.reserve(size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        wanted.emplace_back(it.key(), it.value());
    // Many folders are read by a few threads side by side: each waits for the disk mostly.
    const int threads = std::clamp(int(wanted.size()) / foldersPerThread, 1, readingThreadsAtMost);
    std::vector<QHash<QString, Folder>> found(static_cast<size_t>(threads));
    // With 3 threads, the one starting at 1 takes folders 1, 4, 7 and so on. Each writes only to
    // its own hash in found and wanted is only read, so no lock is needed.
    const auto readEvery = [&wanted, &found, threads](int first) {
        for (size_t i = size_t(first); i < wanted.size(); i += size_t(threads)) {
            const auto &[path, files] = wanted[i];
            Folder entry;
            entry.identity = Platform::fileIdentity(path);
            entry.identityRead = true;
            if (2 * files >= namesWorthListing) {
                entry.names.reserve(2 * files);
                entry.listed = Platform::listFolderNames(path, entry.names);
            }
            found[size_t(first)].insert(path, std::move(entry));
        }
    };
    std::vector<std::thread> readers;
    for (int thread = 1; thread < threads; ++thread)
        readers.emplace_back(readEvery, thread);
    readEvery(0);
    // The threads work on this function's locals, so all must end before found is merged.
    for (std::thread &reader : readers)
        reader.join();
    folders.reserve(folders.size() + qsizetype(wanted.size()));
    // Replaces an entry cached earlier, its name limit included, which nameLimit then asks for
    // again.
    for (QHash<QString, Folder> &part : found) {
        for (auto it = part.begin(); it != part.end(); ++it)
            folders.insert(it.key(), std::move(it.value()));
    }
}
