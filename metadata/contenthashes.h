#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>

// Digests of a file's content, in lower-case hexadecimal; a kind not asked for stays empty.
struct FileHashes
{
    QString md5;
    QString sha1;
    QString sha256;
    QString crc32;
    QString xxh64;
    int kinds = 0; // the ContentHashes::Kind flags worked out
    // The file's size and modification date (UTC) when it was read, -1 and null when it could
    // not be.
    qint64 size = -1;
    QDateTime modified;
    // Why the content could not be read (for the debug log); empty when it was.
    QString problem;
};

namespace ContentHashes {

enum Kind {
    Md5 = 1,
    Sha1 = 2,
    Sha256 = 4,
    Crc32 = 8,
    Xxh64 = 16, // XXH64 with seed 0, as xxhsum writes it
};
constexpr int allKinds = Md5 | Sha1 | Sha256 | Crc32 | Xxh64;

// The digest of one kind (one flag) in hashes; empty when not worked out.
const QString &digest(const FileHashes &hashes, Kind kind);
// The kind's name for the user ("MD5", "SHA-256", ...).
QString displayName(Kind kind);

// Reads the regular file at path once, in pieces, and works out the kinds asked for. Stops
// between pieces once cancel (may be null) is set; the result then has a problem and no kinds,
// as has a file that cannot be read.
FileHashes compute(const QString &path, int kinds, const std::atomic<bool> *cancel = nullptr);

} // namespace ContentHashes
