#pragma once

#include "metadata/filemetadata.h"

#include <QByteArray>
#include <QString>

// Reads the fields of files with Exiv2 (pictures; with libheif's help for HEIF and AVIF), TagLib
// (audio files) and libavformat (videos, see VideoReader). The functions are
// safe to call from several threads at once and never throw: a damaged or hostile file leaves
// its content fields empty and says why in FileMetadata::problem, which also goes to the debug
// log. Which reader a file gets is chosen by its extension; other files only get their size and
// modification date.
namespace MetadataReader {

// Everything about the file at path: size and modification date from the file system, then the
// content's fields.
FileMetadata readFile(const QString &path);

// The content fields of a file held in memory, its type chosen by the extension of name. For the
// fuzz target, which cannot afford a file per input.
FileMetadata readData(const QByteArray &data, const QString &name);

// The most memory that readFile may hold for the file at path, estimated from its name and its
// first bytes: an ID3v2 tag is held whole, in its bytes, its frames and their texts (up to five
// times its size); the fields of other files take little. 0 for a file without content fields.
qint64 readCost(const QString &path);

// The size and modification time (in UTC) of the regular file at path; false for anything else.
bool fileStamp(const QString &path, qint64 &size, QDateTime &modified);

} // namespace MetadataReader
