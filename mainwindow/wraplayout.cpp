/*
 * Lays out items from left to right and starts a new line when the next one does not fit.
 * arrange() does the line breaking for two callers: heightForWidth() only measures with it, while
 * setGeometry() also has placeLine() position each finished line. Sharing that code keeps the
 * height asked for equal to the height used. Widths come from claimedWidth() in measuring and
 * placing alike, so the two must not be given different rules.
 */
#include "mainwindow/wraplayout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

bool expands(QLayoutItem *item)
{
    return item->expandingDirections() & Qt::Horizontal;
}

// The width an item claims in a line; spacers claim none, they only take what is spare.
int claimedWidth(QLayoutItem *item)
{
    if (item->spacerItem())
        return 0;
    return expands(item) ? item->minimumSize().width() : item->sizeHint().width();
}

int lineHeightOf(QLayoutItem *item)
{
    return item->spacerItem() ? 0 : item->sizeHint().height();
}

} // namespace

WrapLayout::WrapLayout(Qt::Alignment lineAlignment)
    : lineAlignment(lineAlignment)
{ }

WrapLayout::~WrapLayout()
{
    // QLayout does not delete the items of a subclass. takeAt() gives nullptr once the list is
    // empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

WrapLayout *WrapLayout::replaceRow(QBoxLayout *parent, QLayout *row, Qt::Alignment lineAlignment)
{
    const int index = parent->indexOf(row);
    if (index < 0)
        return nullptr;
    auto *wrap = new WrapLayout(lineAlignment);
    wrap->setObjectName(row->objectName());
    wrap->setSpacing(row->spacing());
    wrap->setContentsMargins(row->contentsMargins());
    // The items move over before row is deleted, because a layout deletes the items it still
    // holds.
    while (QLayoutItem *item = row->takeAt(0))
        wrap->addItem(item);
    // The old row leaves the parent first, so that index is again the position where the new
    // layout belongs.
    delete parent->takeAt(index);
    parent->insertLayout(index, wrap);
    return wrap;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    items.append(item);
    invalidate();
}

int WrapLayout::count() const
{
    return int(items.size());
}

QLayoutItem *WrapLayout::itemAt(int index) const
{
    // value() gives nullptr for an index out of range, which is how QLayout's callers find the end
    // of the items.
    return items.value(index);
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem *item = items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations WrapLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool WrapLayout::hasHeightForWidth() const
{
    return true;
}

int WrapLayout::heightForWidth(int width) const
{
    // A trial run that moves nothing. The width includes the margins: arrange() takes them off and
    // adds the vertical ones to its result.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        // The widest single item decides, not the sum, since items can each go on a line of their
        // own.
        width = std::max(width, claimedWidth(item));
        height = std::max(height, lineHeightOf(item));
    }
    const QMargins margins = contentsMargins();
    return QSize(
        width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem *item : items) {
        if (item->isEmpty() || item->spacerItem())
            continue;
        // The preferred width is that of all items side by side on one line, with a gap before
        // each but the first.
        width += (width > 0 ? gap() : 0) + item->sizeHint().width();
        height = std::max(height, lineHeightOf(item));
    }
    const QMargins margins = contentsMargins();
    return QSize(
        width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Fills line after line with as many items as fit; returns the height the lines take.
int WrapLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem *> line;
    int lineWidth = 0;
    int lineHeight = 0;
    int y = area.top();
    int used = 0;
    // Closes the current line and resets the state for the next one. It does nothing on an empty
    // line, so a layout without visible items takes only its margins.
    const auto endLine = [&] {
        if (line.isEmpty())
            return;
        if (place)
            placeLine(line, area, y, lineHeight);
        used = y + lineHeight - area.top();
        y += lineHeight + gap();
        line.clear();
        lineWidth = 0;
        lineHeight = 0;
    };
    for (QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        const int step = (lineWidth > 0 && !item->spacerItem() ? gap() : 0) + claimedWidth(item);
        // An item wider than the area still gets a line, as an empty line never breaks. With a
        // width of 100, a gap of 6 and items of 40, 40 and 30, the second brings the line to 86;
        // the third would need 36 more, so it starts a new line at 30, without the gap.
        if (!item->spacerItem() && lineWidth > 0 && lineWidth + step > area.width()) {
            endLine();
            lineWidth = claimedWidth(item);
        } else {
            lineWidth += step;
        }
        lineHeight = std::max(lineHeight, lineHeightOf(item));
        line.append(item);
    }
    endLine();
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}

void WrapLayout::placeLine(
    const QList<QLayoutItem *> &line, const QRect &area, int y, int height) const
{
    int claimed = 0;
    int expanding = 0;
    for (QLayoutItem *item : line) {
        if (!item->spacerItem())
            claimed += (claimed > 0 ? gap() : 0) + claimedWidth(item);
        if (expands(item))
            ++expanding;
    }
    // Shared out among the expanding items, each dividing what is left by how many remain: 100
    // over three gives 33, 33 and 34.
    int spare = std::max(0, area.width() - claimed);
    int x = area.left();
    if (expanding == 0 && (lineAlignment & Qt::AlignRight))
        x += spare;
    bool first = true;
    for (QLayoutItem *item : line) {
        int width = claimedWidth(item);
        if (expands(item)) {
            // The last expanding item takes what division leaves over.
            const int share = spare / expanding--;
            width += share;
            spare -= share;
        }
        if (!item->spacerItem() && !first)
            x += gap();
        if (!item->spacerItem())
            first = false;
        // Cuts an item off at the right edge of the area. QRect's right() is left + width - 1,
        // hence the + 1.
        width = std::max(0, std::min(width, area.right() + 1 - x));
        item->setGeometry(QRect(x, y, width, height));
        x += width;
    }
}

int WrapLayout::gap() const
{
    // A negative spacing means none was set, so the style decides. The same gap serves between
    // items and between lines.
    if (spacing() >= 0)
        return spacing();
    const QWidget *parent = parentWidget();
    return (parent ? parent->style() : QApplication::style())
        ->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent);
}
