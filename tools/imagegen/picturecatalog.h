#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

// One picture the generator writes.
struct Picture
{
    QString path; // relative to the repository root; a ".svg" path is written as SVG
    QSize size; // in pixels
    QSizeF grid; // the drawing's units, scaled onto `size`
    void (*draw)(QPainter &); // paints on a transparent image in grid units
    bool hasText = false; // drawn with a font, so its pixels depend on the machine's fonts
};

namespace PictureCatalog {

// Every picture: the compiled-in resource set, the language flags and the desktop icons.
QVector<Picture> all();

} // namespace PictureCatalog
