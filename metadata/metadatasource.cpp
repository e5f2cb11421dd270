/*
 * Default answer for sources without content hashes.
 */
#include "metadata/metadatasource.h"

#include "metadata/contenthashes.h"

MetadataSource::~MetadataSource() = default;

const FileHashes *MetadataSource::hashes(const QString &, int)
{
    // Static, so the returned pointer stays valid.
    static const FileHashes none;
    return &none;
}
