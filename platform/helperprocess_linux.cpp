#include "platform/platform.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The helper's end of the socket.
constexpr int helperSocket = 3;

// Waits until the socket is ready for events or the deadline passes.
bool waitFor(int socket, short events, qint64 deadlineNs)
{
    for (;;) {
        const qint64 left = deadlineNs - Platform::steadyNowNs();
        if (left <= 0)
            return false;
        pollfd entry{ socket, events, 0 };
        const int ready
            = ::poll(&entry, 1, int(std::min<qint64>((left + 999'999) / 1'000'000, 60'000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

qint64 faultLimitBytes = 0;
int faultExitCode = 0;

// In a signal handler: only system calls, no allocation.
qint64 addressSpaceInUse()
{
    const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[64];
    const ssize_t size = ::read(file, text, sizeof text - 1);
    ::close(file);
    qint64 pages = 0;
    for (ssize_t i = 0; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + (text[i] - '0');
    return pages * ::sysconf(_SC_PAGESIZE);
}

void onFault(int)
{
    if (addressSpaceInUse() > faultLimitBytes / 4 * 3)
        _exit(faultExitCode);
    // The handler was reset: the fault repeats as a crash.
}

} // namespace

namespace Platform {

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HelperProcess::~HelperProcess()
{
    stop();
}

bool HelperProcess::start(const QString &program, const QStringList &arguments, QString *errorText)
{
    stop();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // dup2 onto itself would keep close-on-exec set.
    if (ends[1] == helperSocket) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, helperSocket + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts{ path };
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], helperSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions, helperSocket + 1);
    // A process group of its own: a Ctrl+C at the terminal stops the program's run step by step,
    // and must not kill the helper in the middle of a name.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : { SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD })
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t child = -1;
    const int failed
        = ::posix_spawn(&child, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        *errorText = QString::fromLocal8Bit(std::strerror(failed));
        return false;
    }
    pid = child;
    socket = ends[0];
    gone = false;
    endCode = -1;
    return true;
}

bool HelperProcess::isStarted() const
{
    return pid > 0;
}

bool HelperProcess::write(const QByteArray &data, qint64 deadlineNs)
{
    qint64 done = 0;
    while (socket >= 0 && done < data.size()) {
        const ssize_t sent = ::send(socket, data.constData() + done, size_t(data.size() - done),
            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            done += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
            && waitFor(socket, POLLOUT, deadlineNs))
            continue;
        if (sent < 0 && errno == EPIPE)
            gone = true;
        return false;
    }
    return socket >= 0;
}

bool HelperProcess::read(char *data, qint64 size, qint64 deadlineNs)
{
    qint64 done = 0;
    while (socket >= 0 && done < size) {
        const ssize_t got = ::recv(socket, data + done, size_t(size - done), MSG_DONTWAIT);
        if (got > 0) {
            done += got;
            continue;
        }
        if (got == 0) {
            gone = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket, POLLIN, deadlineNs))
            continue;
        if (errno == ECONNRESET)
            gone = true;
        return false;
    }
    return socket >= 0;
}

void HelperProcess::stop()
{
    if (socket >= 0)
        ::close(socket);
    socket = -1;
    if (pid <= 0)
        return;
    // A helper whose end closed is on its way out: its own exit code tells why. Any other is
    // killed, so waiting for it never hangs.
    if (!gone)
        ::kill(pid_t(pid), SIGKILL);
    int status = 0;
    while (::waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) { }
    endCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid = -1;
}

bool limitThisProcess(qint64 addressSpaceBytes, int processorSeconds, qint64 parentPid)
{
    bool limited = true;
    const auto limit = [&limited](int resource, rlim_t soft, rlim_t hard) {
        const rlimit value{ soft, hard };
        limited = ::setrlimit(resource, &value) == 0 && limited;
    };
    // A crash writes no core file: the program is waiting for the helper's exit.
    limit(RLIMIT_CORE, 0, 0);
    if (addressSpaceBytes > 0)
        limit(RLIMIT_AS, rlim_t(addressSpaceBytes), rlim_t(addressSpaceBytes));
    if (processorSeconds > 0)
        limit(RLIMIT_CPU, rlim_t(processorSeconds), rlim_t(processorSeconds) + 5);
    limited = ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && limited;
    // The parent may have gone before the death signal was set.
    return limited && ::getppid() == pid_t(parentPid);
}

void exitOnFaultNearLimit(qint64 addressSpaceBytes, int exitCode)
{
    faultLimitBytes = addressSpaceBytes;
    faultExitCode = exitCode;
    // Its own stack: the fault may be a stack that could not grow.
    static char stack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action
    {
    };
    action.sa_handler = onFault;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, nullptr);
    ::sigaction(SIGBUS, &action, nullptr);
}

qint64 peakMemoryOfThisProcess()
{
    // Not getrusage's figure: a process started by exec inherits its parent's peak there.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return 0;
}

qint64 processorTimeOfThisProcess()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval &time) {
        return qint64(time.tv_sec) * 1'000'000'000 + qint64(time.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

} // namespace Platform
