#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

// The commands' side of the terminal: their output, the question before a run, the progress
// counter and the signals that stop them. Output to a pipe or file that has been closed is
// dropped (SIGPIPE is ignored) and counts as a request to stop, as do SIGINT, SIGTERM and SIGHUP:
// a run then ends after the step in progress, never halfway.
namespace Terminal {

// Installs the handlers; once per process, before any output.
void setUp();
// A signal arrived or the output was closed.
bool stopRequested();
// Whether standard input, output or error is a terminal.
bool inputIsTerminal();
bool outputIsTerminal();
bool errorIsTerminal();

// Text to standard output, UTF-8, gathered in a buffer until flush() or until it grows large.
void print(const QString &text);
void flush();
// One line to standard error, at once; a progress line that stands there is cleared first.
void printError(const QString &line);
// Asks a yes/no question on standard error and reads the answer from standard input; false for
// anything but yes, and at the end of the input or on a stop.
bool confirm(const QString &question);

// A one-line counter on standard error that rewrites itself, when standard error is a terminal
// and the work takes a while; otherwise nothing.
class Progress
{
public:
    explicit Progress(QString label);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // Shows "label: done of total" (total 0: "label: done"), at most a few times a second.
    void show(qint64 done, qint64 total = 0);
    // Clears the line.
    void end();

private:
    QString text;
    QElapsedTimer clock;
    qint64 lastShownMs = -1;
    bool showing = false;
};

} // namespace Terminal
