/*
 * Buffers standard output, writes messages, questions and the progress line straight to standard
 * error, and folds signals and a closed output into one stop flag that callers poll. printError(),
 * confirm() and Progress::show() first flush the buffer, and a flush with text wipes the progress
 * line, so both streams keep their order on one screen. Only the flag is atomic; the buffer and
 * progressShown belong to a single printing thread.
 */
#include "cli/terminal.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace Terminal {

namespace {

// A progress line is shown only for work that lasts longer than this.
constexpr qint64 quietMs = 300;
constexpr qint64 refreshMs = 100;
constexpr qsizetype bufferLimit = 64 * 1024;

std::atomic<bool> stopFlag{ false };
bool progressShown = false;

QByteArray &outputBuffer()
{
    static QByteArray buffer;
    return buffer;
}

// May interrupt any code, so it only stores to the atomic.
extern "C" void onStopSignal(int)
{
    stopFlag.store(true);
}

// Writes all of bytes; false when the other end is gone (or another error).
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
#ifdef Q_OS_WIN
        const int written = _write(fd, data, unsigned(left));
#else
        const ssize_t written = ::write(fd, data, size_t(left));
#endif
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take only part: of 100 bytes with 60 taken, the loop goes on with the last
        // 40.
        data += written;
        left -= written;
    }
    return true;
}

void clearProgress()
{
    if (!progressShown)
        return;
    progressShown = false;
    // The carriage return goes to the line's start and ESC[K erases the rest of it.
    writeAll(STDERR_FILENO, QByteArrayLiteral("\r\x1b[K"));
}

} // namespace

void setUp()
{
#ifndef Q_OS_WIN
    // sa_flags stays 0, without SA_RESTART, so a signal breaks the blocking read in confirm() with
    // EINTR and the question ends.
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(signal, &action, nullptr);
    // Writing to a closed pipe then fails with EPIPE instead of killing the process, and flush()
    // can turn it into a stop.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
#else
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
#endif
}

bool stopRequested()
{
    return stopFlag.load();
}

bool inputIsTerminal()
{
    return isatty(STDIN_FILENO);
}

bool outputIsTerminal()
{
    return isatty(STDOUT_FILENO);
}

bool errorIsTerminal()
{
    return isatty(STDERR_FILENO);
}

void print(const QString &text)
{
    QByteArray &buffer = outputBuffer();
    buffer += text.toUtf8();
    if (buffer.size() >= bufferLimit)
        flush();
}

void flush()
{
    QByteArray &buffer = outputBuffer();
    if (buffer.isEmpty())
        return;
    clearProgress();
    // A reader that went away (a pager quit, "| head") wants no more: stop as for a signal.
    if (!writeAll(STDOUT_FILENO, buffer))
        stopFlag.store(true);
    // Also after a failed write, so that the text is not tried again.
    buffer.clear();
}

void printError(const QString &line)
{
    flush();
    clearProgress();
    writeAll(STDERR_FILENO, line.toUtf8() + '\n');
}

bool confirm(const QString &question)
{
    flush();
    clearProgress();
    writeAll(STDERR_FILENO, question.toUtf8() + ' ');
    QByteArray answer;
    char c = 0;
    // Byte by byte, so input after the line's end is left unread; an EINTR goes back to the flag
    // test.
    while (!stopFlag.load()) {
#ifdef Q_OS_WIN
        const int got = _read(STDIN_FILENO, &c, 1);
#else
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
#endif
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n' || answer.size() > 64)
            break;
        answer += c;
    }
    if (stopFlag.load()) {
        writeAll(STDERR_FILENO, "\n");
        return false;
    }
    const QString given = QString::fromUtf8(answer).trimmed();
    // The answers in the language the question is asked in, and always the English ones.
    const QString yes = QCoreApplication::translate("Terminal", "y", "short answer yes");
    const QString yesLong = QCoreApplication::translate("Terminal", "yes");
    return !given.isEmpty()
        && (given.compare(yes, Qt::CaseInsensitive) == 0
            || given.compare(yesLong, Qt::CaseInsensitive) == 0
            || given.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0
            || given.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
}

Progress::Progress(QString label)
    : text(std::move(label))
{
    clock.start();
}

Progress::~Progress()
{
    end();
}

void Progress::show(qint64 done, qint64 total)
{
    const qint64 now = clock.elapsed();
    // With calls every 50 ms the line is first drawn at 300 ms, not at 350, then at 400; a
    // lastShownMs of -1 means not drawn yet.
    if (now < quietMs || (lastShownMs >= 0 && now - lastShownMs < refreshMs) || !errorIsTerminal())
        return;
    lastShownMs = now;
    flush();
    const QString line = total > 0
        ? QCoreApplication::translate("Terminal", "%1: %2 of %3").arg(text).arg(done).arg(total)
        : QCoreApplication::translate("Terminal", "%1: %2").arg(text).arg(done);
    writeAll(STDERR_FILENO, "\r\x1b[K" + line.toUtf8());
    progressShown = true;
    showing = true;
}

void Progress::end()
{
    // Kept per object, so a Progress that never drew does not wipe another's line.
    if (!showing)
        return;
    showing = false;
    clearProgress();
}

} // namespace Terminal
