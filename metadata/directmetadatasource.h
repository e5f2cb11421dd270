#pragma once

#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"

#include <QString>

// Reads a file's fields on the spot, on the calling thread: for callers without an event loop
// to wait in (the commands), which work the names out one file after the other. The fields of
// the last file read are kept, so the rules of a chain read each file once.
class DirectMetadataSource final : public MetadataSource
{
public:
    const FileMetadata *fields(const QString &path) override;

private:
    QString lastPath;
    FileMetadata last;
    bool any = false;
};
