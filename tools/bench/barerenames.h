#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace Bench {

// The renames of a bare loop, each from a full path to a full path in the same folder, as the
// system's no-replace rename takes them. Held compactly (each folder once, the names in one
// buffer) so that the loops' own memory does not swell the peak the program is measured by.
class BareRenames
{
public:
    // The renames added after this are in that folder.
    void startFolder(const QByteArray &folder);
    void add(const QByteArray &from, const QByteArray &to);

    // Renames each pair from its first name to its second, or back; returns the failures.
    int run(bool backwards = false) const;
    size_t size() const { return pairs.size(); }
    // The memory the renames hold, roughly.
    size_t bytes() const;

private:
    struct Pair
    {
        quint32 folder;
        quint32 from; // offsets into names, each name ending in a NUL
        quint32 to;
    };
    std::vector<QByteArray> folders;
    std::vector<Pair> pairs;
    std::string names;
};

} // namespace Bench
