/*
 * Hands out a pointer to one slot, which a call with another path overwrites.
 */
#include "metadata/directmetadatasource.h"

#include "metadata/metadatareader.h"

const FileMetadata *DirectMetadataSource::fields(const QString &path)
{
    if (!any || path != lastPath) {
        last = MetadataReader::readFile(path);
        lastPath = path;
        any = true;
    }
    return &last;
}
