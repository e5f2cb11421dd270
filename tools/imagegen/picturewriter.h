#pragma once

#include <QImage>
#include <QString>

struct Picture;

// Renders the catalogue's pictures and writes, checks or shows them.
namespace PictureWriter {

QImage render(const Picture &picture);
// Writes every picture below `root`, making folders as needed. False if one could not be written.
bool writeAll(const QString &root);
// Compares the pictures below `root` with freshly rendered ones and prints every difference:
// a missing or unreadable file, another size, or (for pictures without text) other pixels.
// Returns the number of differences.
int verify(const QString &root);
// Composes every picture at the sizes the program shows it on one sheet.
bool writeContactSheet(const QString &file);

} // namespace PictureWriter
