// The script helper: runs the program's scripts in a process of its own with a hard limit on its
// memory and processor time, so a script that builds a huge value ends this process and never the
// program. It is started by ScriptHelperPool, with its socket as descriptor 3 and the program's
// process id and its memory limit in bytes as its arguments, and ends when the program closes the
// socket or ends.
#include "platform/platform.h"
#include "rules/scriptprotocol.h"
#include "rules/scriptsandbox.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <chrono>
#include <thread>
#endif

namespace {

constexpr int helperSocket = 3;
// The exit codes besides running out of memory.
constexpr int cannotLimit = 2;
constexpr int brokenRequest = 3;
// Processor seconds after which the helper hands over to a fresh one, and its hard limit, far
// beyond: the program stops a helper that does not answer long before.
constexpr int retireSeconds = 60;
constexpr int processorLimit = 600;

[[noreturn]] void outOfMemory()
{
    _exit(ScriptProtocol::outOfMemoryExit);
}

bool readAll(QFile &socket, char *data, qint64 size)
{
    while (size > 0) {
        const qint64 got = socket.read(data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

bool writeAll(QFile &socket, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = socket.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer reserves far more address space than any limit would allow: the memory the
// helper holds is watched instead.
void watchMemory(qint64 limit)
{
    std::thread([limit] {
        for (;;) {
            if (Platform::peakMemoryOfThisProcess() > limit)
                outOfMemory();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }).detach();
}
#endif

} // namespace

int main(int argc, char **argv)
{
    // 1. The limits, before anything a script could reach.
    const qint64 parent = argc > 1 ? std::atoll(argv[1]) : 0;
    const qint64 memory = argc > 2 ? std::atoll(argv[2]) : 0;
    if (memory <= 0)
        return cannotLimit;
#if defined(__SANITIZE_ADDRESS__)
    const qint64 addressSpace = 0;
    watchMemory(memory);
#else
    const qint64 addressSpace = memory;
    Platform::exitOnFaultNearLimit(memory, ScriptProtocol::outOfMemoryExit);
#endif
    if (!Platform::limitThisProcess(addressSpace, processorLimit, parent))
        return cannotLimit;
    // The engine reports an allocation that fails by throwing, mostly where nothing catches it.
    std::set_new_handler(outOfMemory);
    std::set_terminate(outOfMemory);

    // 2. The engine, then the word that it is ready.
    QCoreApplication application(argc, argv);
    ScriptSandbox sandbox;
    QFile socket;
    if (!socket.open(helperSocket, QIODevice::ReadWrite | QIODevice::Unbuffered)
        || !writeAll(socket, QByteArray(ScriptProtocol::headSize, '\0')))
        return brokenRequest;

    // 3. Requests, one at a time, until the program closes its end.
    for (;;) {
        char head[ScriptProtocol::headSize];
        if (!readAll(socket, head, sizeof head))
            return 0;
        const qint64 size = ScriptProtocol::bodySize(head, ScriptProtocol::maxRequest);
        QByteArray body(size < 0 ? 0 : size, Qt::Uninitialized);
        ScriptProtocol::Request request;
        if (size < 0 || !readAll(socket, body.data(), size)
            || !ScriptProtocol::decode(body, &request))
            return brokenRequest;
        ScriptProtocol::Answer answer;
        if (request.type == ScriptProtocol::Request::Type::Check)
            answer.outcomes.push_back(sandbox.check(request.code));
        else
            answer.outcomes = sandbox.runAll(request.code, request.inputs, request.overrunsLeft);
        const qint64 processorNs = Platform::processorTimeOfThisProcess();
        answer.retiring = processorNs > qint64(retireSeconds) * 1'000'000'000
            || Platform::peakMemoryOfThisProcess() > memory / 2;
        if (!writeAll(socket, ScriptProtocol::encode(answer)))
            return 0;
        if (answer.retiring)
            return 0;
    }
}
