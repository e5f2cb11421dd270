/*
 * Paints small icons from vector paths, one function for each icon, in fixed canvas units that the
 * painter's transform scales. Outlines are built with the path helpers, joined or cut where
 * needed, and then filled through paint or paintFlat. Later fills cover earlier ones, so the order
 * of calls within a function is part of the picture. The functions keep no data between calls and
 * share only the constants and helper shapes at the top.
 */
#include "icons.h"

#include "shapes.h"

#include <QPainter>
#include <QTransform>
#include <QtMath>

using namespace IconPalette;
using namespace Shapes;

namespace {

const QPointF centre(16, 16);
const QRectF badge(3, 3, 26, 26);

QPainterPath badgeCircle()
{
    return circle(centre, 13);
}

// The letter i, white, for the round information badges.
QPainterPath letterI()
{
    return unite(
        { circle(QPointF(16, 9.6), 2.3), roundedRect(QRectF(13.9, 13.2, 4.2, 11.8), 1.2) });
}

QPainterPath clearShape()
{
    return polygon({ { 3, 16 }, { 11.5, 6 }, { 29, 6 }, { 29, 26 }, { 11.5, 26 } }, 1.6);
}

void paintClear(QPainter &p, qreal degrees)
{
    paint(p, rotated(clearShape(), degrees, centre), grey);
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    turn.translate(-centre.x(), -centre.y());
    // Only the cross's middle turns with the shape; its arms stay diagonal. At 90 degrees (20,
    // 16), which is 4 right of the centre, becomes (16, 20), 4 below it.
    const QPointF middle = turn.map(QPointF(20, 16));
    paintFlat(p, cross(middle, 4.2, 2.6), white);
}

} // namespace

namespace Icons {

void about(QPainter &p)
{
    paint(p, badgeCircle(), green);
    paintFlat(p, letterI(), white);
}

void add(QPainter &p)
{
    // Both bars are joined into one path, so that the fill and its edge treat the plus as a single
    // shape with no seam at the crossing.
    paint(p,
        unite({ roundedRect(QRectF(12.75, 4, 6.5, 24), 1.6),
            roundedRect(QRectF(4, 12.75, 24, 6.5), 1.6) }),
        green);
}

void cancel(QPainter &p)
{
    paint(p, badgeCircle(), red);
    paintFlat(p, cross(centre, 5, 3.4), white);
}

void clearLeft(QPainter &p)
{
    paintClear(p, 0);
}

void clearTop(QPainter &p)
{
    paintClear(p, 90);
}

void contribute(QPainter &p)
{
    // Laid out for a larger canvas than the icons centred on (16, 16): the heart's rectangle
    // reaches to x = 44 and y = 43.
    paint(p, heart(QRectF(4, 6, 40, 37)), red, 1.5);
    QPainterPath shine(QPointF(11, 17));
    shine.quadTo(QPointF(11.5, 11.5), QPointF(17, 10.5));
    paintFlat(p, stroke(shine, 3), QColor(0xff, 0xff, 0xff, 0x90));
}

void debug(QPainter &p)
{
    const QColor legs(0x55, 0x55, 0x55);
    for (int side : { -1, 1 }) {
        // Mirrors the legs about x = 16: x(5) is 11 on the left and 21 on the right. Those inner
        // ends lie within the body's width of 9.5 to 22.5, so the body, painted later, hides them.
        auto x = [side](qreal dx) { return 16 + side * dx; };
        paintFlat(p, line({ x(5), 15 }, { x(11), 11.5 }, 2.2), legs);
        paintFlat(p, line({ x(5), 19.5 }, { x(12), 19.5 }, 2.2), legs);
        paintFlat(p, line({ x(5), 24 }, { x(10.5), 28 }, 2.2), legs);
        paintFlat(p, line({ x(2.5), 6.5 }, { x(5.5), 2.5 }, 1.8), legs);
    }
    paint(p, circle(QPointF(16, 8.5), 4), greenDark);
    QPainterPath body;
    body.addEllipse(QRectF(9.5, 10.5, 13, 18.5));
    paint(p, body, grey);
    paintFlat(p, line({ 16, 13 }, { 16, 27 }, 1.4), QColor(0xff, 0xff, 0xff, 0xb0));
}

void dockClose(QPainter &p)
{
    paint(p, cross(centre, 6.5, 3.4), grey, 0);
}

void dockConfig(QPainter &p)
{
    const qreal knobs[] = { 21, 10.5, 17 };
    for (int i = 0; i < 3; ++i) {
        const qreal y = 8 + 8 * i;
        paintFlat(p, line({ 4.5, y }, { 27.5, y }, 2.6), lineGrey);
        // The white disc is wider than the knob and breaks the line around it, so the knob stands
        // clear of its track. It must come after the line and before the knob.
        paintFlat(p, circle({ knobs[i], y }, 5.2), white);
        paint(p, circle({ knobs[i], y }, 3.8), green);
    }
}

void dockExplorer(QPainter &p)
{
    paintFolder(p, QRectF(2, 4, 24, 19));
    // Fades the folder behind the magnifier, which would be hard to make out directly on it.
    paintFlat(p, circle({ 20.5, 19.5 }, 8.2), QColor(0xff, 0xff, 0xff, 0xd0));
    paintMagnifier(p, { 20.5, 19.5 }, 5.3, 2.6, 28.5, 4.4);
}

void dockLog(QPainter &p)
{
    paint(p, roundedRect(QRectF(5.5, 2.5, 21, 27), 2.5), paper, 1.6);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 9 + 5.2 * i;
        paintFlat(p, circle({ 10.5, y }, 1.8), accent);
        paintFlat(p, line({ 14.5, y }, { i % 2 ? 19.5 : 22, y }, 2.2), lineGrey);
    }
}

void donate(QPainter &p)
{
    paint(p, badgeCircle(), green);
    QPainterPath ring = circle(centre, 10);
    paintFlat(p, stroke(ring, 1.4), QColor(0xff, 0xff, 0xff, 0x80));
    paintFlat(p, heart(QRectF(10.2, 10.5, 11.6, 11)), white);
}

void folder(QPainter &p)
{
    paintFolder(p, QRectF(2.5, 5, 27, 22));
}

void folder24(QPainter &p)
{
    paintFolder(p, QRectF(2, 4, 20, 16));
}

void forward(QPainter &p)
{
    paint(p, arrowRight(), green);
}

void gear(QPainter &p)
{
    // Qualified because the gear function of this namespace hides the path helper of the same
    // name.
    paint(p, Shapes::gear(centre, 10, 14.5, 8, 6, 4.6), grey);
    paint(p, circle(centre, 2.6), green, 0);
}

void general(QPainter &p)
{
    paint(p, roundedRect(QRectF(3, 4.5, 26, 11), 5.5), green);
    paintFlat(p, circle({ 23.5, 10 }, 3.9), white);
    paint(p, roundedRect(QRectF(3, 17.5, 26, 11), 5.5), greyLight);
    paint(p, circle({ 8.5, 23 }, 3.9), paper);
}

void glass(QPainter &p)
{
    paintMagnifier(p, { 13, 13 }, 8.5, 3.6, 27, 5.4);
}

void glass24(QPainter &p)
{
    paintMagnifier(p, { 9.5, 9.5 }, 6.5, 3, 20.5, 4.2);
}

void info(QPainter &p)
{
    paint(p, circle(centre, 12.2), paper, 0);
    // A 2.4 wide stroke on radius 13 covers 11.8 to 14.2. Taking out the 11.8 circle keeps the
    // inside open, so the paper disc below stays visible.
    paintFlat(p, stroke(badgeCircle(), 2.4).subtracted(circle(centre, 11.8)), accent);
    paintFlat(p, letterI(), accent);
}

void infoFaqs(QPainter &p)
{
    paint(p, badgeCircle(), green);
    QPainterPath hook(QPointF(11.6, 11.4));
    // The path starts at the leftmost point of this ellipse, where 180 degrees lies, so arcTo adds
    // no joining line. The sweep of -235 runs clockwise over the top to -55 degrees, at the lower
    // right, from where the curve leads into the stem.
    hook.arcTo(QRectF(11.6, 7, 8.8, 8.8), 180, -235);
    hook.quadTo(QPointF(16, 16.3), QPointF(16, 18.8));
    paintFlat(p, stroke(hook, 3.3), white);
    paintFlat(p, circle({ 16, 23.6 }, 2.2), white);
}

void infoHome(QPainter &p)
{
    const QPainterPath house = unite({ polygon({ { 16, 3.5 }, { 29, 16 }, { 25, 16 }, { 25, 28 },
                                                   { 7, 28 }, { 7, 16 }, { 3, 16 } },
                                           1.2),
        roundedRect(QRectF(20.5, 5.5, 4, 7), 0.8) });
    // The door reaches to y = 28.5, past the wall's bottom at 28, so that the cut leaves no sliver
    // along the lower edge.
    paint(p, house.subtracted(roundedRect(QRectF(13.5, 19, 5, 9.5), 1)), green);
}

void infoMail(QPainter &p)
{
    paint(p, roundedRect(QRectF(3.5, 7, 25, 18), 2.5), paper, 1.6);
    QPainterPath flap(QPointF(5, 9));
    flap.lineTo(16, 18);
    flap.lineTo(27, 9);
    paint(p, stroke(flap, 2.8), green, 0);
}

void itemDown(QPainter &p)
{
    paint(p, rotated(arrowRight(), 90, centre), green);
}

void itemRemove(QPainter &p)
{
    paint(p, cross(centre, 8.5, 5.6), red);
}

void itemUp(QPainter &p)
{
    paint(p, rotated(arrowRight(), -90, centre), green);
}

void languages(QPainter &p)
{
    paint(p, badgeCircle(), green);
    p.save();
    // The lines run past the badge, from 2 to 30, and are cut here. The clip is slightly smaller
    // than the badge's radius of 13, which keeps them off its rim.
    p.setClipPath(circle(centre, 12.4));
    const QColor lines(0xff, 0xff, 0xff, 0xe0);
    QPainterPath meridian;
    meridian.addEllipse(QRectF(10.2, 3, 11.6, 26));
    paintFlat(p, stroke(meridian, 1.7), lines);
    paintFlat(p, line({ 16, 2 }, { 16, 30 }, 1.7), lines);
    for (qreal y : { 9.5, 16.0, 22.5 })
        paintFlat(p, line({ 2, y }, { 30, y }, 1.7), lines);
    p.restore();
}

void pause(QPainter &p)
{
    paint(p,
        unite({ roundedRect(QRectF(7.5, 6, 6.5, 20), 1.6),
            roundedRect(QRectF(18, 6, 6.5, 20), 1.6) }),
        grey);
}

void plugins(QPainter &p)
{
    // The tabs on the top and right edges are added first, then the sockets are cut from the left
    // and bottom edges. Each circle is centred on or near the edge it changes.
    const QPainterPath piece = unite({ roundedRect(QRectF(4.5, 10, 18, 18), 2),
                                         circle({ 13.5, 7 }, 4), circle({ 25.5, 19 }, 4) })
                                   .subtracted(circle({ 4.5, 19 }, 3.4))
                                   .subtracted(circle({ 13.5, 28 }, 3.4));
    paint(p, piece, green);
}

void refresh(QPainter &p)
{
    const qreal radius = 9.5;
    // Must agree with the arc below: it starts at 150 and sweeps -270, ending at -120, which is
    // 240.
    const qreal endAngle = 240;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 150);
    arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 150, -270);
    const qreal a = qDegreesToRadians(endAngle);
    // Qt measures arc angles anticlockwise while y grows downwards, hence the minus. At 240
    // degrees the end is about (11.25, 24.2), at the lower left.
    const QPointF end(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    // Direction of travel of a clockwise arc at its end.
    const QPointF ahead(std::sin(a), std::cos(a));
    // Ahead turned by a quarter; both have length 1, so the factors below are plain units. The
    // head's tip lies 6 beyond the arc's end and its base 1.5 before it, overlapping the stroke so
    // that the two join without a gap.
    const QPointF side(-ahead.y(), ahead.x());
    const QPainterPath head = polygon(
        { end + ahead * 6, end - ahead * 1.5 + side * 6, end - ahead * 1.5 - side * 6 }, 1);
    paint(p, unite({ stroke(arc, 3.8), head }), green);
}

void regexp(QPainter &p)
{
    paint(p, roundedRect(QRectF(4.5, 21, 6.5, 6.5), 1.6), grey);
    const QPointF star(20.5, 12.5);
    QVector<QPainterPath> arms;
    // Each arm runs through the star's middle to both sides, so three arms give six points, 60
    // degrees apart.
    for (qreal degrees : { 90.0, 30.0, 150.0 }) {
        const qreal a = qDegreesToRadians(degrees);
        const QPointF d(7.5 * std::cos(a), -7.5 * std::sin(a));
        arms.append(line(star - d, star + d, 3.6));
    }
    paint(p, unite(arms), green);
}

void remove(QPainter &p)
{
    paint(p, roundedRect(QRectF(4, 12.75, 24, 6.5), 1.6), red);
}

void save(QPainter &p)
{
    paint(p, polygon({ { 4, 4 }, { 24, 4 }, { 28, 8 }, { 28, 28 }, { 4, 28 } }, 2.5), green);
    paint(p, roundedRect(QRectF(9, 4.5, 13, 8), 1), greyLight, 0);
    paintFlat(p, roundedRect(QRectF(17, 6, 3, 5), 0.6), QColor(0x5c, 0x5c, 0x5c));
    paint(p, roundedRect(QRectF(8, 16.5, 16, 10), 1.2), paper, 0);
    paintFlat(p, line({ 11, 20 }, { 21, 20 }, 1.6), lineGrey);
    paintFlat(p, line({ 11, 23.5 }, { 18, 23.5 }, 1.6), lineGrey);
}

void sizeGrip(QPainter &p)
{
    // Without antialiasing the small squares keep hard edges instead of blurring into each other.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int dots[][2] = { { 11, 11 }, { 11, 7 }, { 7, 11 }, { 11, 3 }, { 7, 7 }, { 3, 11 } };
    for (const auto &dot : dots)
        p.fillRect(QRectF(dot[0] + 1, dot[1] + 1, 2, 2), white);
    // The grey squares come after the white ones, which are shifted by 1 to the lower right; only
    // a white rim stays visible there.
    for (const auto &dot : dots)
        p.fillRect(QRectF(dot[0], dot[1], 2, 2), QColor(0x80, 0x80, 0x80));
}

void start(QPainter &p)
{
    paint(p, badgeCircle(), green);
    paintFlat(p, polygon({ { 12.5, 9 }, { 23.5, 16 }, { 12.5, 23 } }, 1.2), white);
}

void stop(QPainter &p)
{
    paint(p, roundedRect(QRectF(6.5, 6.5, 19, 19), 3.5), red);
}

void submit(QPainter &p)
{
    QPainterPath tick(QPointF(6, 16.5));
    tick.lineTo(13, 23.5);
    tick.lineTo(26.5, 8.5);
    paint(p, stroke(tick, 5.4), green);
}

void versionCheck(QPainter &p)
{
    paint(p, circle(centre, 14), green);
    paintFlat(p,
        polygon({ { 13.5, 6.5 }, { 18.5, 6.5 }, { 18.5, 15 }, { 23.5, 15 }, { 16, 24.5 },
                    { 8.5, 15 }, { 13.5, 15 } },
            1),
        white);
}

void versionSkip(QPainter &p)
{
    // The triangles overlap between x = 13 and 14, so they are united with the bar into one path
    // and no inner edge shows where they meet.
    paint(p,
        unite({ polygon({ { 3.5, 7.5 }, { 14, 16 }, { 3.5, 24.5 } }, 1.4),
            polygon({ { 13, 7.5 }, { 23.5, 16 }, { 13, 24.5 } }, 1.4),
            roundedRect(QRectF(24, 7.5, 4.5, 17), 1.2) }),
        grey);
}

void rules(QPainter &p)
{
    for (int i = 0; i < 3; ++i) {
        // The rows are centred on y = 5, 12 and 19. Each tag reaches 3 units up and down, which
        // leaves a gap of 1 unit between rows.
        const qreal y = 5 + 7 * i;
        paint(p, polygon({ { 2, y - 3 }, { 5, y - 3 }, { 8, y }, { 5, y + 3 }, { 2, y + 3 } }, 0.8),
            green, 0.8);
        paint(p, roundedRect(QRectF(10, y - 2, 12, 4), 1.4), grey, 0.8);
    }
}

} // namespace Icons
