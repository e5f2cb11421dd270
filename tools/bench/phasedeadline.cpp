#include "phasedeadline.h"

#include "mainwindow/progressdialog.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace Bench {

namespace {

double fixedShare = 0;
// After the deadline, how often shown progress dialogs are cancelled again: a phase may open
// one after the other (a run, then its undo).
constexpr int recancelMs = 200;

} // namespace

PhaseDeadline::PhaseDeadline(const char *phase, double seconds)
    : phase(phase)
    , seconds(seconds)
{
    timer.setSingleShot(false);
    connect(&timer, &QTimer::timeout, this, [this] {
        passed = true;
        timer.setInterval(recancelMs);
        cancelShownDialogs();
    });
    timer.start(int(std::min(seconds * 1000, 2e9)));
}

bool PhaseDeadline::finishedInTime() const
{
    if (passed) {
        std::printf("%s: did not finish within %.0f s, cancelled\n", phase, seconds);
        std::fflush(stdout);
    }
    return !passed;
}

double PhaseDeadline::shareFor(int count)
{
    return fixedShare > 0 ? fixedShare : std::max(60.0, count * 180e-6);
}

void PhaseDeadline::setShare(double seconds)
{
    fixedShare = seconds;
}

void PhaseDeadline::cancelShownDialogs()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<ProgressDialog *>(widget);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace Bench
