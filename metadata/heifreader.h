#pragma once

#include <QByteArray>
#include <QString>

// Reads what a HEIF or AVIF file says about its primary picture with libheif: its size and its
// Exif block, which Exiv2 then decodes. Safe to call from several threads at once; never throws.
namespace HeifReader {

struct Contents
{
    QByteArray exif; // the TIFF structure of the Exif block ("II*\0" or "MM\0*" first), or empty
    int width = 0;
    int height = 0;
    QString problem; // why the file could not be read; empty when it was
};

Contents readFile(const QString &path);
// The same for a file held in memory (the fuzz target).
Contents readData(const QByteArray &data);

} // namespace HeifReader
