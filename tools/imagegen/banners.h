#pragma once

class QPainter;
class QRectF;

// The program's mark and the pictures that carry its name. Sizes in units, one unit a pixel:
// the mark 32 by 32, the logo 102 by 30, the splash 400 by 240, the title banner 380 by 48.
namespace Banners {

void mark(QPainter &p);
void paintMark(QPainter &p, const QRectF &rect);
void logo(QPainter &p);
// Leaves the bottom right plain: the program writes its version there.
void splash(QPainter &p);
void titlebar(QPainter &p);

} // namespace Banners
