#pragma once

#include "iconpalette.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

// Building blocks of the pictures. Shapes are outlines in the caller's coordinates (the pictures
// use a grid of 32 units for an icon); `paint` fills them in one tone of the palette.
namespace Shapes {

QPainterPath circle(QPointF centre, qreal radius);
QPainterPath roundedRect(const QRectF &rect, qreal radius);
// A polygon whose corners are rounded with the given radius (clamped to half the shorter edge).
QPainterPath polygon(const QVector<QPointF> &corners, qreal radius);
// The outline of a stroke along `centreLine`, with round caps and joins.
QPainterPath stroke(const QPainterPath &centreLine, qreal width);
QPainterPath line(QPointF from, QPointF to, qreal width);
QPainterPath cross(QPointF centre, qreal halfSize, qreal width);
QPainterPath rotated(const QPainterPath &path, qreal degrees, QPointF centre);
QPainterPath unite(const QVector<QPainterPath> &paths);

// A thick arrow pointing right, filling most of a 32-unit square.
QPainterPath arrowRight();
QPainterPath heart(const QRectF &rect);
QPainterPath gear(QPointF centre, qreal bodyRadius, qreal toothRadius, int teeth, qreal toothWidth,
    qreal holeRadius);
// A folder seen from the front: the back with its tab, and the front flap.
QPainterPath folderBack(const QRectF &rect);
QPainterPath folderFront(const QRectF &rect);

// Fills `path` with the tone's gradient over the path's height and draws its edge (0: no edge).
void paint(QPainter &painter, const QPainterPath &path, const IconPalette::Tone &tone,
    qreal edgeWidth = 1.0);
void paintFlat(QPainter &painter, const QPainterPath &path, const QColor &colour);
void paintFolder(QPainter &painter, const QRectF &rect);
// A magnifying glass: the lens centred at `centre`, the handle running down to the right.
void paintMagnifier(QPainter &painter, QPointF centre, qreal radius, qreal ring, qreal handleEnd,
    qreal handleWidth);

} // namespace Shapes
