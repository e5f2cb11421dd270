#pragma once

#include <QByteArray>
#include <QString>

struct FileMetadata;

// Reads a video's recording date, picture size and duration from its container with
// libavformat: MP4, MOV, M4V and 3GP (QuickTime), MKV and WebM (Matroska) and AVI. Only the
// headers are read, no stream is decoded. Safe to call from several threads at once; a damaged or
// hostile file leaves the fields empty and says why in FileMetadata::problem.
//
// The date is written as the photos' dates are: the wall clock where it was recorded, kept as UTC
// fields. A phone's own local recording time is taken where the file has one; a container's UTC
// date is turned into this computer's local time.
namespace VideoReader {

void readFile(const QString &path, FileMetadata &fields);
// The same for a file held in memory (the fuzz target).
void readData(const QByteArray &data, FileMetadata &fields);

} // namespace VideoReader
