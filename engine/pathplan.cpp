/*
 * Turns rows of paths into rename requests and hands them to RenamePlan::build(). A first pass
 * splits the paths and counts the rows of each folder, a second asks newName for the names, and
 * for long lists a thread fills contents meanwhile.
 */
#include "engine/pathplan.h"

#include "engine/filerenamer.h"
#include "engine/foldercontents.h"

#include <QHash>

#include <future>

namespace {

// Lists shorter than this read their folders on the spot; a thread would cost more.
constexpr qsizetype rowsWorthReadingAhead = 512;

} // namespace

namespace PathPlan {

RenamePlan build(const QStringList &paths, const QList<Platform::FileIdentity> &folders,
    const NameFunction &newName)
{
    const qsizetype rows = paths.size();
    QVector<RenameRequest> requests(rows);
    QVector<QString> folderOf(rows);
    QVector<int> folderRows(rows);
    QHash<QString, int> seen;
    for (qsizetype row = 0; row < rows; ++row) {
        FileRenamer::PathParts parts = FileRenamer::splitPath(paths.at(row));
        RenameRequest &request = requests[row];
        // Rows of one folder share its text, so comparing them later is cheap.
        request.folder = row > 0 && parts.folder == folderOf.at(row - 1) ? folderOf.at(row - 1)
                                                                         : std::move(parts.folder);
        request.oldName = std::move(parts.name);
        if (row < folders.size())
            request.folderIdentity = folders.at(row);
        folderOf[row] = request.folder;
        // Paths /a/x, /b/y, /a/z get the places 0, 0, 1: a folder's rows need not be adjacent.
        folderRows[row] = seen[request.folder]++;
    }
    // Declared before reading: if newName throws, the future is destroyed first and waits for the
    // thread, which still uses contents.
    DiskFolderContents contents;
    std::future<void> reading;
    if (rows >= rowsWorthReadingAhead)
        reading = std::async(std::launch::async,
            [&contents, folderOf = std::move(folderOf)] { contents.prefetch(folderOf); });
    for (qsizetype row = 0; row < rows; ++row) {
        RenameRequest &request = requests[row];
        request.newName = newName(paths.at(row), request.oldName, int(row), folderRows.at(row));
    }
    // contents must be filled before the plan reads it; get() also passes on an exception from the
    // thread.
    if (reading.valid())
        reading.get();
    return RenamePlan::build(requests, contents);
}

} // namespace PathPlan
