#pragma once

#include <QString>

struct FileHashes;
struct FileMetadata;

// Where rules get a file's fields from. The reading cache implements it for the program; tests
// that only check formatting give fixed fields.
class MetadataSource
{
public:
    virtual ~MetadataSource();

    // The fields of the file at path, or null while they are still being read; the call itself
    // starts that reading. The pointer stays valid until control returns to the event loop.
    virtual const FileMetadata *fields(const QString &path) = 0;
    // The file's content hashes with at least the kinds asked for (ContentHashes::Kind flags),
    // or null while they are being worked out; the call itself starts that. Same lifetime as
    // fields(). A source without hashes hands out an empty set: each kind counts as missing.
    virtual const FileHashes *hashes(const QString &path, int kinds);
};
