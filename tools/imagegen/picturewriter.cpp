/*
 * Turns catalogue entries into files, and compares existing files with fresh drawings. PNG and SVG
 * output both pass through paintScaled, so a drawing function works in its own grid units whatever
 * the target. Verification renders the picture again in memory and measures the distance to the
 * committed one, with both in the same pixel format. The contact sheet arranges the same renders
 * for viewing. When writing or verifying, a problem with one picture is printed and the loop goes
 * on.
 */
#include "picturewriter.h"

#include "banners.h"
#include "picturecatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdlib>

namespace {

// Mean difference per channel (0 to 255) allowed between a committed and a fresh picture:
// room for the antialiasing of another Qt release, far below any change to a drawing.
constexpr double pixelTolerance = 1.5;

// One buffered stream shared by the whole run; the callers end each message with Qt::endl, which
// also flushes it.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Averages the absolute differences over four channels of each pixel. Both images must be
// non-empty, equal in size and in a 32-bit ARGB format, since the rows of both are read with the
// dimensions of `a`. For 32 by 32 pixels the divisor is 4096: one pixel changing from transparent
// black to opaque white adds 1020, a mean of about 0.25, and a mean of 1.5 corresponds to a sum of
// 6144.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(lineA[x]) - qRed(lineB[x]))
                + std::abs(qGreen(lineA[x]) - qGreen(lineB[x]))
                + std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))
                + std::abs(qAlpha(lineA[x]) - qAlpha(lineB[x]));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

// Goes by the catalogue path alone, and is case-sensitive.
bool isSvg(const Picture &picture)
{
    return picture.path.endsWith(QStringLiteral(".svg"));
}

// Expects a painter without an earlier transform, because the scale multiplies whatever is set. A
// 32-unit grid on 256 pixels gives a factor of 8.
void paintScaled(QPainter &p, const Picture &picture)
{
    p.scale(
        picture.size.width() / picture.grid.width(), picture.size.height() / picture.grid.height());
    picture.draw(p);
}

// The view box equals the size, so one SVG unit is one pixel before paintScaled applies the grid.
bool writeSvg(const Picture &picture, const QString &file)
{
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setSize(picture.size);
    generator.setViewBox(QRect(QPoint(0, 0), picture.size));
    generator.setTitle(QFileInfo(file).completeBaseName());
    generator.setDescription(QStringLiteral("drawn by parlevo-imagegen"));
    QPainter p;
    // The generator opens its file here, so a path that cannot be written fails at this point.
    if (!p.begin(&generator))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    paintScaled(p, picture);
    return p.end();
}

// A committed picture as an image of the drawing's size: an SVG is rendered, a PNG read.
QImage readCommitted(const Picture &picture, const QString &file)
{
    // A file that cannot be read gives a null image, which stays null through the conversion and
    // is what verify tests for.
    if (!isSvg(picture))
        return QImage(file).convertToFormat(QImage::Format_ARGB32);
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QImage();
    // Rendered at the catalogue's size, so the size comparison in verify matters only for PNG
    // files.
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The icon at the given size, scaled the way an icon shrinks a larger picture.
QImage shown(const QImage &image, int size)
{
    // Small pictures are returned unchanged, never enlarged: a 16-pixel one looks the same in all
    // places of its cell.
    if (image.width() <= size && image.height() <= size)
        return image;
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void paintToolbarStrip(QPainter &p, const QRectF &rect)
{
    QLinearGradient toolbar(rect.topLeft(), rect.bottomLeft());
    toolbar.setColorAt(0, QColor(0xfa, 0xfa, 0xfa));
    toolbar.setColorAt(1, QColor(0xdd, 0xdd, 0xdd));
    p.fillRect(rect, toolbar);
}

// One cell of the sheet: the name, the picture at its own size and as shown at 28, 24, 20 and
// 16 pixels on the window colour, and at 20 pixels on the toolbar's gradient.
void paintIconCell(QPainter &p, const Picture &picture, const QImage &image, QPointF at)
{
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.drawText(at + QPointF(0, 12), QFileInfo(picture.path).completeBaseName());
    qreal x = at.x();
    // 0 stands for the picture's own size. A 32-pixel icon uses 120 pixels for its five copies and
    // 40 for the gaps, so the toolbar strip starts 160 to the right of the cell's edge.
    for (int size : { 0, 28, 24, 20, 16 }) {
        const QImage scaled = size ? shown(image, size) : image;
        p.drawImage(QPointF(x, at.y() + 18), scaled);
        x += scaled.width() + 8;
    }
    // The strip is 32 by 36, so offsets of 6 and 8 centre a 20-pixel icon on it.
    paintToolbarStrip(p, QRectF(x, at.y() + 16, 32, 36));
    p.drawImage(QPointF(x + 6, at.y() + 24), shown(image, 20));
}

// The splash as the program shows it, with a version text in the corner it leaves free.
QImage splashWithVersion(const QImage &splash)
{
    // The copy shares its pixels with `splash` until painting starts and detaches it, so the
    // caller's image stays as it was.
    QImage result = splash;
    QPainter p(&result);
    QFont font;
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x44, 0x44, 0x44));
    // The smaller rectangle sets the margins: on a 400 by 240 splash the text is aligned to x 372
    // and y 220.
    p.drawText(QRect(0, 0, result.width() - 28, result.height() - 20),
        Qt::AlignRight | Qt::AlignBottom,
        QStringLiteral("Version: 1.2.0.5\nA free tool by Wendrix"));
    return result;
}

} // namespace

namespace PictureWriter {

// Paints on a premultiplied image, the format QPainter handles efficiently, and converts to ARGB32
// so that meanDifference can read the result beside a committed picture.
QImage render(const Picture &picture)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    paintScaled(p, picture);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Goes on after a failure, so one run names every file that could not be written.
bool writeAll(const QString &root)
{
    bool ok = true;
    for (const Picture &picture : PictureCatalog::all()) {
        const QString file = QDir(root).filePath(picture.path);
        // The folder has to exist before the file is saved; mkpath also succeeds if it is already
        // there, and if it fails nothing is drawn.
        const bool made = QDir().mkpath(QFileInfo(file).absolutePath())
            && (isSvg(picture) ? writeSvg(picture, file) : render(picture).save(file, "PNG"));
        if (!made) {
            err() << "cannot write " << file << Qt::endl;
            ok = false;
        }
    }
    return ok;
}

// Writes no pictures. The tests build on each other: a null image has no size to compare, and
// meanDifference needs equal sizes. Each picture yields at most one problem, so the result counts
// pictures. One with text passes once it is readable and has the right size.
int verify(const QString &root)
{
    int differences = 0;
    for (const Picture &picture : PictureCatalog::all()) {
        const QString file = QDir(root).filePath(picture.path);
        const QImage committed = readCommitted(picture, file);
        QString problem;
        if (committed.isNull()) {
            problem = QStringLiteral("missing or unreadable");
        } else if (committed.size() != picture.size) {
            problem = QStringLiteral("is %1x%2, drawn at %3x%4")
                          .arg(committed.width())
                          .arg(committed.height())
                          .arg(picture.size.width())
                          .arg(picture.size.height());
        } else if (!picture.hasText) {
            const double difference = meanDifference(committed, render(picture));
            // A mean of exactly the tolerance still passes.
            if (difference > pixelTolerance)
                problem = QStringLiteral("differs from the drawing (mean %1 per channel)")
                              .arg(difference, 0, 'f', 2);
        }
        if (!problem.isEmpty()) {
            err() << picture.path << ": " << problem << Qt::endl;
            ++differences;
        }
    }
    if (differences)
        err() << "run tools/make-images.sh to draw the pictures again" << Qt::endl;
    return differences;
}

// Pictures up to 48 pixels wide go into a three-column grid of cells, wider ones below it one
// after another; SVG entries are left out.
bool writeContactSheet(const QString &file)
{
    const QVector<Picture> pictures = PictureCatalog::all();
    constexpr int columns = 3;
    constexpr int cellWidth = 300;
    constexpr int cellHeight = 64;
    QVector<Picture> icons;
    QVector<Picture> large;
    for (const Picture &picture : pictures) {
        if (!isSvg(picture))
            (picture.size.width() <= 48 ? icons : large).append(picture);
    }

    // Rounds up, so a partly filled last row gets its space: 40 icons give 42 / 3 = 14 rows, 39
    // give 13.
    const int iconRows = int((icons.size() + columns - 1) / columns);
    int height = 16 + iconRows * cellHeight + 16;
    // The image cannot grow later, so its height is added up first. Each term must match the step
    // of `y` in the drawing loop: the shown height, limited to 260, plus 28 for the name and the
    // gap.
    for (const Picture &picture : large)
        height += std::min(picture.size.height(), 260) + 28;
    QImage sheet(16 + columns * cellWidth, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xfb, 0xfb, 0xfb));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < icons.size(); ++i) {
        // Cells fill row by row: index 4 is column 1, row 1, at (316, 80).
        const QPointF at(16 + (i % columns) * cellWidth, 16 + (i / columns) * cellHeight);
        paintIconCell(p, icons[i], render(icons[i]), at);
    }
    qreal y = 16 + iconRows * cellHeight + 16;
    for (const Picture &picture : large) {
        QImage image = render(picture);
        if (picture.path.endsWith(QStringLiteral("splash.png")))
            image = splashWithVersion(image);
        else if (image.height() > 260)
            image = image.scaledToHeight(260, Qt::SmoothTransformation);
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QPointF(16, y + 12), picture.path);
        p.drawImage(QPointF(16, y + 18), image);
        // The logo is shown a second time on the toolbar's gradient, with the strip reaching 6
        // pixels above and below its 30.
        if (picture.path.endsWith(QStringLiteral("logo.png"))) {
            paintToolbarStrip(p, QRectF(140, y + 12, 140, 42));
            p.drawImage(QPointF(160, y + 18), image);
        }
        y += image.height() + 28;
    }
    p.end();
    return sheet.save(file, "PNG");
}

} // namespace PictureWriter
