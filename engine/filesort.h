#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// The orders the file list can be sorted in, worked out from the rows' paths alone.
namespace FileSort {

enum class Key {
    Name, // the file name in natural order (see NaturalOrder)
    FolderThenName, // the folder's path, then the name, both in natural order
    Extension, // the text after the name's last dot (none sorts first), then the name
    Size, // bytes, then the name
    Modified, // last modification time, then the name
    DateTaken, // when the photo or video was taken, then the name; files without one come last
};

// Whether the key reads the files themselves (their size or time), not only their paths.
bool readsFiles(Key key);
// Whether the key reads the files' content fields (the metadata readers), not only their stamps.
bool readsContent(Key key);

// What a sort compares of one file. A file that cannot be read sorts as size -1 and time -1.
struct Facts
{
    qint64 size = -1;
    qint64 modifiedMs = -1;
    // The camera's wall-clock time as read (FileMetadata::taken) with its sub-seconds; null
    // when the file has none.
    QDateTime taken;
};
// The size and modification time of each path (file-system work: call it off the GUI thread).
// The date taken is not read here: it comes from the metadata workers. A set cancelled flag ends
// the reading at the next file, with the facts read so far.
std::vector<Facts> readFacts(
    const QStringList &paths, const std::atomic<bool> *cancelled = nullptr);

// The new order: entry i is the index in paths of the file that goes to place i. Stable: files
// equal under the key, the name and the folder keep their order. facts is only read for the
// keys that read files (and may be empty for the others). Descending reverses the whole order,
// except that files without a date taken stay last.
std::vector<int> order(
    const QStringList &paths, const std::vector<Facts> &facts, Key key, bool descending);

} // namespace FileSort
