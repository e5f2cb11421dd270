/*
 * Waits on a running event loop and captures windows as the screen shows them.
 * writeWindowPicture() chains the steps: the window is exposed, its fades are over, two captures
 * agree, and the image is saved. A window that never appears or a failed save is a failure, while
 * a fade or repaint that outlasts its limit still yields a picture.
 */
#include "shots.h"

#include "dialogs/faderwidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace {

constexpr int stepMs = 20;
constexpr int settleMs = 3000;

void report(const QString &message)
{
    std::fprintf(stderr, "parlevo-screenshots: %s\n", qPrintable(message));
}

QImage captureFromScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return QImage();
    return screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The display server holds what was last painted; once two captures a little apart agree,
// no repaint (a fade, a late layout, a delayed item view update) is still under way.
QImage settledCapture(QWidget *window)
{
    QImage previous = captureFromScreen(window);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!elapsed.hasExpired(settleMs)) {
        // Puts 100 ms between the captures compared and lets pending repaints run meanwhile.
        QTest::qWait(5 * stepMs);
        QImage current = captureFromScreen(window);
        // Two failed captures are both null and would compare equal, so null never counts as
        // settled.
        if (!current.isNull() && current == previous)
            return current;
        previous = std::move(current);
    }
    return previous;
}

} // namespace

bool Shots::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Tested before the first wait, so a condition that already holds returns at once, even with a
    // time limit of 0.
    while (!condition()) {
        if (elapsed.hasExpired(timeoutMs))
            return false;
        QTest::qWait(stepMs);
    }
    return true;
}

bool Shots::fadesEnded(const QWidget *widget)
{
    return widget->findChildren<FaderWidget *>().isEmpty();
}

bool Shots::writeWindowPicture(QWidget *window, const QString &filePath)
{
    if (!QTest::qWaitForWindowExposed(window)) {
        report(QStringLiteral("%1 never appeared on the display").arg(window->objectName()));
        return false;
    }
    if (!waitUntil([window] { return fadesEnded(window); }))
        report(QStringLiteral("a fade in %1 did not end").arg(window->objectName()));
    const QImage picture = settledCapture(window);
    if (picture.isNull() || !picture.save(filePath, "PNG")) {
        report(QStringLiteral("could not write %1").arg(filePath));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(filePath), picture.width(), picture.height());
    return true;
}
