#include "metadata/metadatasource.h"

MetadataSource::~MetadataSource() = default;
