/*
 * Ties the height hint to the viewport's current width: a resize that changes the width calls
 * updateGeometry, so that the parent layout asks sizeHint again.
 */
#include "mainwindow/fittingscrollarea.h"

#include <QResizeEvent>

#include <algorithm>

FittingScrollArea::FittingScrollArea(QWidget *parent)
    : QScrollArea(parent)
{ }

QSize FittingScrollArea::sizeHint() const
{
    QSize hint = QScrollArea::sizeHint();
    const QWidget *contents = widget();
    if (contents && contents->hasHeightForWidth()) {
        // With a viewport 200 wide and a minimum of 300, the height is worked out for 300.
        const int width = std::max(viewport()->width(), contents->minimumSizeHint().width());
        // The frame takes its width at top and bottom.
        hint.setHeight(contents->heightForWidth(width) + 2 * frameWidth());
    }
    return hint;
}

void FittingScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Another width may wrap the rows into another number of lines.
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}
