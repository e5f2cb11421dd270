/*
 * Builds the outlines the drawings are composed of and fills them with palette tones. The path
 * functions only return shapes; the paint functions at the end put them on a painter, where later
 * calls cover earlier ones. Compound shapes such as the cross and the gear are united from simple
 * ones, which removes inner edges, so that an edge drawn around them follows the whole silhouette.
 */
#include "shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>
#include <QtMath>

#include <algorithm>

namespace Shapes {

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Replaces each corner by a quadratic curve that has the corner as its control point and begins
// and ends at distance r along the two edges. Neighbouring corners must differ, because `toward`
// divides by the distance between them.
QPainterPath polygon(const QVector<QPointF> &corners, qreal radius)
{
    const int count = int(corners.size());
    auto toward = [](QPointF from, QPointF to, qreal distance) {
        const QPointF d = to - from;
        const qreal length = std::hypot(d.x(), d.y());
        return from + d * (distance / length);
    };
    auto cornerRadius = [&](int i) {
        // Adding `count` keeps the index from going negative at the first corner, whose
        // predecessor is the last one.
        const QPointF prev = corners[(i + count - 1) % count];
        const QPointF next = corners[(i + 1) % count];
        const QPointF here = corners[i];
        const qreal shorter = std::min(std::hypot(here.x() - prev.x(), here.y() - prev.y()),
            std::hypot(here.x() - next.x(), here.y() - next.y()));
        // With half the shorter edge as the limit, the curves at both ends of an edge can meet but
        // not overlap: edges of 4 and 10 reduce a radius of 3 to 2.
        return std::min(radius, shorter / 2);
    };
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        const QPointF here = corners[i];
        const qreal r = cornerRadius(i);
        const QPointF in = toward(here, corners[(i + count - 1) % count], r);
        const QPointF out = toward(here, corners[(i + 1) % count], r);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(here, out);
    }
    path.closeSubpath();
    return path;
}

// Simplifying merges the places where the stroke overlaps itself, which would otherwise leave
// inner edges in the outline.
QPainterPath stroke(const QPainterPath &centreLine, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine).simplified();
}

QPainterPath line(QPointF from, QPointF to, qreal width)
{
    QPainterPath centreLine(from);
    centreLine.lineTo(to);
    return stroke(centreLine, width);
}

// `halfSize` reaches to the ends of the centre lines; the round caps add half of `width` beyond
// them.
QPainterPath cross(QPointF centre, qreal halfSize, qreal width)
{
    const QPointF a(halfSize, halfSize);
    const QPointF b(halfSize, -halfSize);
    return unite({ line(centre - a, centre + a, width), line(centre - b, centre + b, width) });
}

QPainterPath rotated(const QPainterPath &path, qreal degrees, QPointF centre)
{
    // Qt applies the last call first: the centre moves to the origin, the path turns, then it
    // moves back. Positive degrees turn clockwise on screen, since y grows downwards.
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    return transform.map(path);
}

// An empty list gives an empty path.
QPainterPath unite(const QVector<QPainterPath> &paths)
{
    QPainterPath result;
    for (const QPainterPath &path : paths)
        result = result.united(path);
    return result.simplified();
}

// Symmetric about y = 16, with a shaft 7 units thick. The shortest edge is 7 long, so the radius
// of 1.2 is not clamped.
QPainterPath arrowRight()
{
    return polygon({ { 4, 12.5 }, { 15.5, 12.5 }, { 15.5, 5 }, { 28, 16 }, { 15.5, 27 },
                       { 15.5, 19.5 }, { 4, 19.5 } },
        1.2);
}

QPainterPath heart(const QRectF &rect)
{
    // Maps fractions of the rectangle to coordinates, so the heart stretches with it. The path
    // starts at the notch, runs down the left half to the tip and returns up the right half, whose
    // x values mirror the left: 0.42 and 0.58, 0.32 and 0.68.
    auto at = [&rect](qreal x, qreal y) {
        return QPointF(rect.left() + x * rect.width(), rect.top() + y * rect.height());
    };
    QPainterPath path(at(0.5, 0.26));
    path.cubicTo(at(0.42, 0.02), at(0.02, -0.02), at(0.02, 0.33));
    path.cubicTo(at(0.02, 0.58), at(0.32, 0.75), at(0.5, 0.98));
    path.cubicTo(at(0.68, 0.75), at(0.98, 0.58), at(0.98, 0.33));
    path.cubicTo(at(0.98, -0.02), at(0.58, 0.02), at(0.5, 0.26));
    path.closeSubpath();
    return path;
}

// Each tooth is a bar from the centre out to `toothRadius`, turned in equal steps: 8 teeth stand
// 45 degrees apart. The hole is cut last, because the bars cross the middle and would fill it
// again.
QPainterPath gear(QPointF centre, qreal bodyRadius, qreal toothRadius, int teeth, qreal toothWidth,
    qreal holeRadius)
{
    QVector<QPainterPath> parts{ circle(centre, bodyRadius) };
    const QPainterPath tooth = roundedRect(
        QRectF(centre.x() - toothWidth / 2, centre.y() - toothRadius, toothWidth, toothRadius),
        1.0);
    for (int i = 0; i < teeth; ++i)
        parts.append(rotated(tooth, 360.0 * i / teeth, centre));
    return unite(parts).subtracted(circle(centre, holeRadius));
}

// Measures in twentieths of the height. The tab covers 0 to 6 and the body 3 to 20, so they
// overlap and unite without a gap.
QPainterPath folderBack(const QRectF &r)
{
    const qreal u = r.height() / 20;
    return unite({ roundedRect(QRectF(r.left(), r.top(), r.width() * 0.45, 6 * u), 1.5 * u),
        roundedRect(QRectF(r.left(), r.top() + 3 * u, r.width(), 17 * u), 2 * u) });
}

// Covers 7.5 to 20 twentieths, which leaves the tab and the upper strip of the back visible.
QPainterPath folderFront(const QRectF &r)
{
    const qreal u = r.height() / 20;
    return roundedRect(QRectF(r.left(), r.top() + 7.5 * u, r.width(), 12.5 * u), 2 * u);
}

// The gradient spans the path's own bounding box, so a shape gets the full range of the tone
// wherever it lies. The edge is centred on the outline, so half its width falls outside the shape.
void paint(
    QPainter &painter, const QPainterPath &path, const IconPalette::Tone &tone, qreal edgeWidth)
{
    const QRectF box = path.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, tone.top);
    gradient.setColorAt(1, tone.bottom);
    painter.fillPath(path, gradient);
    if (edgeWidth > 0)
        painter.strokePath(
            path, QPen(tone.edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void paintFlat(QPainter &painter, const QPainterPath &path, const QColor &colour)
{
    painter.fillPath(path, colour);
}

void paintFolder(QPainter &painter, const QRectF &rect)
{
    const qreal edge = rect.height() / 20;
    // The back goes first, so that the front flap lies over it.
    paint(painter, folderBack(rect), IconPalette::greenDark, edge);
    paint(painter, folderFront(rect), IconPalette::greenPale, edge);
}

void paintMagnifier(
    QPainter &painter, QPointF centre, qreal radius, qreal ring, qreal handleEnd, qreal handleWidth)
{
    // cos 45 degrees: the handle starts on the circle at its lower right, 5.66 units right and
    // down for a radius of 8. `handleEnd` is an absolute coordinate used for both x and y. The
    // handle is painted first, so the lens and rim cover its start.
    const qreal start = radius * M_SQRT1_2;
    paint(painter, line(centre + QPointF(start, start), QPointF(handleEnd, handleEnd), handleWidth),
        IconPalette::greenDark, ring / 4);
    QPainterPath lens = circle(centre, radius - ring / 2);
    QLinearGradient glass(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    glass.setColorAt(0, QColor(0xff, 0xff, 0xff, 0xf0));
    glass.setColorAt(1, QColor(0xdc, 0xe8, 0xcd, 0xf0));
    painter.fillPath(lens, glass);
    // Two circles under the odd-even rule leave only the band between them: radius 8 with a ring
    // of 2 fills from 7 to 9.
    QPainterPath rim = circle(centre, radius + ring / 2);
    rim.addPath(circle(centre, radius - ring / 2));
    rim.setFillRule(Qt::OddEvenFill);
    paint(painter, rim, IconPalette::grey, 0);
}

} // namespace Shapes
