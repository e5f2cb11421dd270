#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace Bench {

// The share of time one phase may take. Once it has passed, the phase is ended as a user would
// end it: every shown progress dialog is cancelled, again until the phase returns, and the
// phase's own waits stop when they find the deadline expired. A phase that ended so prints one
// line saying so instead of figures that would mean nothing.
class PhaseDeadline final : public QObject
{
public:
    PhaseDeadline(const char *phase, double seconds);

    bool expired() const { return passed; }
    // Prints "<phase>: did not finish within N s, cancelled" when the deadline passed; returns
    // whether the phase finished in time.
    bool finishedInTime() const;

    // The share each phase gets at count files; at least a minute, and so much more per file
    // that a linear phase is far from it.
    static double shareFor(int count);
    // Overrides shareFor (the --phase-seconds option); 0 sets it back.
    static void setShare(double seconds);

private:
    void cancelShownDialogs();

    const char *phase;
    double seconds;
    QTimer timer;
    bool passed = false;
};

} // namespace Bench
