/*
 * Covers a page with a plain colour that fades away. The timer only requests repaints;
 * paintEvent() itself lowers the alpha and ends the fade. fadeIn() is the entry point for the
 * dialogs and keeps one fader per QPointer.
 */
#include "dialogs/faderwidget.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int repaintInterval = 10;
}

FaderWidget::FaderWidget(QWidget *parent)
    : QWidget(parent)
    , timer(new QTimer(this))
{
    startColor = parent->palette().window().color();
    timer->setInterval(repaintInterval);
    connect(timer, &QTimer::timeout, this, qOverload<>(&FaderWidget::update));
    // close() thus also deletes the fader, and the caller's QPointer turns null by itself, so a
    // later fadeIn() never touches a dead one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(parent->size());
}

void FaderWidget::setFadeDuration(int milliseconds)
{
    duration = std::max(milliseconds, repaintInterval);
}

void FaderWidget::start()
{
    currentAlpha = 255;
    timer->start(repaintInterval);
    show();
}

void FaderWidget::fadeIn(QPointer<FaderWidget> &current, QWidget *page)
{
    if (current)
        current->close();
    if (!page)
        return;
    current = new FaderWidget(page);
    current->start();
}

void FaderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = startColor;
    color.setAlpha(std::clamp(currentAlpha, 0, 255));
    painter.fillRect(rect(), color);

    // Counted per paint, not per elapsed time: extra repaints shorten the fade.
    currentAlpha -= duration / timer->interval();
    if (currentAlpha <= 0) {
        timer->stop();
        close();
    }
}
