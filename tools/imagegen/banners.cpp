/*
 * Paints a tag-shaped mark and three pictures that set it beside the program's name. The mark is
 * drawn in a fixed 32-unit square, which paintMark() maps onto the rectangle each picture gives
 * it. Text is fitted by measuring, then filled as a path, and its advance can place what follows.
 * Font work needs a QGuiApplication to exist already.
 */
#include "banners.h"

#include "shapes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

using namespace IconPalette;
using namespace Shapes;

namespace {

const QString name = QStringLiteral("Parlevo");
const QString tagline = QStringLiteral("Renames many files at once");

QFont pixelFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    return font;
}

// The largest bold font, at most `maxPixels` high, in which `text` is no wider than `width`.
QFont fittedFont(const QString &text, qreal width, int maxPixels)
{
    for (int size = maxPixels; size > 6; --size) {
        const QFont font = pixelFont(size, true);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
    }
    // Six pixels is the floor and is returned unmeasured, so a long text can still be wider than
    // `width`.
    return pixelFont(6, true);
}

// Draws `text` as a path so that it is antialiased like the shapes; returns its advance.
qreal paintText(
    QPainter &p, const QString &text, const QFont &font, QPointF baseline, const QColor &colour)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    p.fillPath(path, colour);
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

namespace Banners {

void mark(QPainter &p)
{
    // The edge grows slower than the picture, so that the large desktop icons keep a fine rim.
    const qreal scale = p.transform().m11();
    // In units, for a painter that is scaled but not turned: at scale 1 the edge is 1 unit or 1
    // pixel, at scale 8 it is 3.1 / 8 = 0.39 units or 3.1 pixels.
    const qreal edge = (1 + (scale - 1) * 0.3) / scale;
    const QPainterPath tile = roundedRect(QRectF(1.5, 1.5, 29, 29), 7);
    paint(p, tile, green, edge);
    QLinearGradient shine(0, 1.5, 0, 16);
    shine.setColorAt(0, QColor(0xff, 0xff, 0xff, 0x38));
    shine.setColorAt(1, QColor(0xff, 0xff, 0xff, 0));
    p.fillPath(tile, shine);

    p.save();
    p.translate(16, 16);
    p.rotate(45);
    QPainterPath tag
        = polygon({ { -11, 0 }, { -5, -7 }, { 10.5, -7 }, { 10.5, 7 }, { -5, 7 } }, 1.8);
    tag.addPath(circle({ -5.2, 0 }, 2));
    // The circle lies inside the tag, so odd-even filling leaves it open as a hole and the tile
    // shows through.
    tag.setFillRule(Qt::OddEvenFill);
    p.fillPath(tag, white);
    QPainterPath writing;
    writing.moveTo(-0.5, -2.4);
    writing.lineTo(7, -2.4);
    writing.moveTo(-0.5, 2.4);
    writing.lineTo(4.5, 2.4);
    p.strokePath(writing, QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.restore();
}

void paintMark(QPainter &p, const QRectF &rect)
{
    p.save();
    p.translate(rect.topLeft());
    p.scale(rect.width() / 32, rect.height() / 32);
    mark(p);
    p.restore();
}

void logo(QPainter &p)
{
    paintMark(p, QRectF(0.5, 2.5, 25, 25));
    const QFont font = fittedFont(name, 72, 20);
    const QFontMetricsF metrics(font);
    // Centres the capitals on y = 15, the middle of the mark (2.5 + 25 / 2).
    const qreal baseline = 15 + metrics.capHeight() / 2;
    paintText(p, name, font, QPointF(30, baseline), text);
}

void splash(QPainter &p)
{
    const QRectF frame(0.5, 0.5, 399, 239);
    QLinearGradient background(frame.topLeft(), frame.bottomLeft());
    background.setColorAt(0, QColor(0xff, 0xff, 0xff));
    background.setColorAt(1, QColor(0xee, 0xf1, 0xea));
    QPainterPath card = roundedRect(frame, 10);
    p.fillPath(card, background);
    p.save();
    // The clip cuts the strip to the card's round corners. It is lifted before the outline is
    // stroked, which would otherwise lose its outer half.
    p.setClipPath(card);
    p.fillRect(QRectF(0, 0, 400, 8), accent);
    p.restore();
    p.strokePath(card, QPen(QColor(0xc6, 0xcf, 0xbc), 1));

    paintMark(p, QRectF(34, 46, 72, 72));
    const QFont big = fittedFont(name, 250, 56);
    const qreal advance = paintText(p, name, big, QPointF(122, 98), text);
    const QFont small = pixelFont(16, false);
    paintText(p, tagline, small, QPointF(125, 124), textLight);
    // The rule runs from the mark's left edge to the end of the name: 122 + advance - 34 = advance
    // + 88, but at least 200 units.
    p.fillRect(QRectF(34, 146, qMax(advance + 88, 200.0), 2), QColor(0xd9, 0xe3, 0xcd));
}

void titlebar(QPainter &p)
{
    paintMark(p, QRectF(4, 5, 38, 38));
    const QFont font = fittedFont(name, 140, 30);
    const QFontMetricsF metrics(font);
    const qreal baseline = 24 + metrics.capHeight() / 2;
    const qreal advance = paintText(p, name, font, QPointF(52, baseline), text);
    paintText(p, tagline, pixelFont(12, false), QPointF(52 + advance + 12, baseline), textLight);
}

} // namespace Banners
