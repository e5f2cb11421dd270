#include "flags.h"

#include "shapes.h"

#include <QPainter>

namespace {

const QRectF field(0, 0, 20, 15);

// Every flag gets the same slightly rounded corners and a faint edge, so that a light flag
// still stands out against a white list.
void finish(QPainter &p)
{
    p.strokePath(Shapes::roundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 1.5),
        QPen(QColor(0, 0, 0, 0x50), 1));
}

void clip(QPainter &p)
{
    p.setClipPath(Shapes::roundedRect(field, 2));
}

} // namespace

namespace Flags {

void britishStyle(QPainter &p)
{
    const QColor blue(0x1f, 0x3f, 0x7a);
    const QColor red(0xc8, 0x20, 0x2e);
    p.save();
    clip(p);
    p.fillRect(field, blue);
    p.setPen(QPen(Qt::white, 3.4));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    p.setPen(QPen(red, 1.3));
    p.drawLine(field.topLeft(), field.bottomRight());
    p.drawLine(field.bottomLeft(), field.topRight());
    p.fillRect(QRectF(7.5, 0, 5, 15), Qt::white);
    p.fillRect(QRectF(0, 5, 20, 5), Qt::white);
    p.fillRect(QRectF(8.5, 0, 3, 15), red);
    p.fillRect(QRectF(0, 6, 20, 3), red);
    p.restore();
    finish(p);
}

void german(QPainter &p)
{
    p.save();
    clip(p);
    p.fillRect(QRectF(0, 0, 20, 5), QColor(0x1a, 0x1a, 0x1a));
    p.fillRect(QRectF(0, 5, 20, 5), QColor(0xdd, 0x00, 0x00));
    p.fillRect(QRectF(0, 10, 20, 5), QColor(0xff, 0xce, 0x00));
    p.restore();
    finish(p);
}

} // namespace Flags
