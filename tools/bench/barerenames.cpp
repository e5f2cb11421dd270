/*
 * Stores renames compactly and carries them out with one system call apiece. startFolder() has to
 * precede the first add(), because a pair refers to the latest folder by index.
 */
#include "barerenames.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>

#ifndef RENAME_NOREPLACE
// Supplies the flag where the system headers lack it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace Bench {

void BareRenames::startFolder(const QByteArray &folder)
{
    folders.push_back(folder);
}

void BareRenames::add(const QByteArray &from, const QByteArray &to)
{
    const auto append = [this](const QByteArray &name) {
        // An offset stays valid when the buffer grows and moves; a pointer would not.
        const auto at = quint32(names.size());
        names.append(name.constData(), size_t(name.size()));
        names.push_back('\0');
        return at;
    };
    const quint32 fromAt = append(from);
    pairs.push_back({ quint32(folders.size() - 1), fromAt, append(to) });
}

int BareRenames::run(bool backwards) const
{
    // Full paths with the current folder as base, as a program that is handed paths renames.
    std::vector<char> from;
    std::vector<char> to;
    const auto pathOf = [this](std::vector<char> &path, const Pair &pair, quint32 name) {
        const QByteArray &folder = folders[pair.folder];
        const size_t length = std::strlen(names.data() + name);
        // Room for the slash and the closing zero: folder "/a" and name "b" need 2 + 1 + 1 + 1 = 5
        // bytes.
        path.resize(size_t(folder.size()) + 1 + length + 1);
        std::memcpy(path.data(), folder.constData(), size_t(folder.size()));
        path[size_t(folder.size())] = '/';
        std::memcpy(path.data() + folder.size() + 1, names.data() + name, length + 1);
        return path.data();
    };
    int failures = 0;
    for (const Pair &pair : pairs) {
        const char *source = pathOf(from, pair, backwards ? pair.to : pair.from);
        const char *target = pathOf(to, pair, backwards ? pair.from : pair.to);
        // An existing target makes the call fail and is counted, not overwritten; the loop goes
        // on.
        if (::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) != 0)
            ++failures;
    }
    return failures;
}

size_t BareRenames::bytes() const
{
    size_t folderBytes = 0;
    for (const QByteArray &folder : folders)
        folderBytes += sizeof folder + size_t(folder.size());
    // Capacity counts reserved space too, not just the part in use.
    return folderBytes + pairs.capacity() * sizeof(Pair) + names.capacity();
}

} // namespace Bench
