#include "rules/scripthelperpool.h"

#include "buildconfig.h"
#include "platform/platform.h"
#include "rules/scriptsandbox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <thread>

namespace {

constexpr qint64 msNs = 1'000'000;
// What a helper may take to start, and beyond the time of its scripts to pass a request and its
// answer on a loaded machine.
constexpr qint64 startNs = 10'000 * msNs;
constexpr qint64 slackNs = 5'000 * msNs;
// A helper that could not be started is not tried again for this long.
constexpr qint64 retryStartNs = 2'000 * msNs;
// Idle helpers kept at most, and how long one is kept idle.
constexpr size_t idleAtMost = 8;
constexpr qint64 idleNs = 60'000 * msNs;

const QString programName = QStringLiteral("parlevo-script");

ScriptOutcome outcome(ScriptOutcome::Kind kind, const QString &text = QString())
{
    ScriptOutcome made;
    made.kind = kind;
    made.text = text;
    return made;
}

} // namespace

struct ScriptHelperPool::Helper
{
    Platform::HelperProcess process;
    bool fresh = true; // has not answered yet
    qint64 idleSinceNs = 0;
};

struct ScriptHelperPool::Spawn
{
    std::unique_ptr<Helper> helper;
    QString error;
    bool done = false;
};

struct ScriptHelperPool::Exchange
{
    std::vector<ScriptOutcome> outcomes;
    bool answered = false;
    bool missing = false; // no helper could be started: outcomes say why
    bool timedOut = false;
    int exitCode = -1;
};

ScriptHelperPool &ScriptHelperPool::instance()
{
    // Never destroyed: its spawning thread is the parent of the helpers, which end with it.
    static ScriptHelperPool *pool = new ScriptHelperPool;
    return *pool;
}

void ScriptHelperPool::setProgram(const QString &path)
{
    const std::lock_guard lock(mutex);
    programPath = path;
    spawnFailedNs = 0;
}

void ScriptHelperPool::setMemoryLimit(qint64 bytes)
{
    limit = bytes;
}

QString ScriptHelperPool::program()
{
    if (!programPath.isEmpty())
        return programPath;
    // Beside the program (a build tree or a portable copy), else where an installation put it:
    // relative to the program first, so a moved prefix still finds it. The tests and tools of a
    // build tree sit one folder below its top.
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList candidates{ programDir + QLatin1Char('/') + programName,
        programDir + QStringLiteral("/" PARLEVO_HELPER_FROM_PROGRAM "/") + programName,
        QStringLiteral(PARLEVO_INSTALL_HELPER_DIR "/") + programName };
    if (QFileInfo::exists(programDir + QStringLiteral("/../CMakeCache.txt")))
        candidates.insert(1, programDir + QStringLiteral("/../") + programName);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return programPath = QFileInfo(candidate).absoluteFilePath();
    }
    return candidates.last();
}

std::vector<ScriptOutcome> ScriptHelperPool::run(
    const ScriptProtocol::Request &request, int &memoryLeft)
{
    const size_t expected
        = request.type == ScriptProtocol::Request::Type::Check ? 1 : request.inputs.size();
    if (memoryLeft <= 0)
        return std::vector<ScriptOutcome>(
            expected, outcome(ScriptOutcome::Kind::NotRunAgainMemory));
    Exchange exchanged = exchange(request);
    if (exchanged.answered || exchanged.missing)
        return std::move(exchanged.outcomes);
    if (expected == 1) {
        ScriptOutcome::Kind kind = ScriptOutcome::Kind::HelperEnded;
        if (exchanged.exitCode == ScriptProtocol::outOfMemoryExit) {
            kind = ScriptOutcome::Kind::OutOfMemory;
            --memoryLeft;
        } else if (exchanged.timedOut) {
            kind = ScriptOutcome::Kind::Overran;
        }
        return { outcome(kind) };
    }
    // Which name of the request ended the helper is not known: each goes again on its own.
    std::vector<ScriptOutcome> outcomes;
    outcomes.reserve(expected);
    ScriptProtocol::Request single;
    single.type = request.type;
    single.code = request.code;
    single.overrunsLeft = request.overrunsLeft;
    single.inputs.resize(1);
    for (const ScriptInput &input : request.inputs) {
        single.inputs.front() = input;
        outcomes.push_back(run(single, memoryLeft).front());
        if (outcomes.back().kind == ScriptOutcome::Kind::Overran)
            --single.overrunsLeft;
    }
    return outcomes;
}

ScriptHelperPool::Exchange ScriptHelperPool::exchange(const ScriptProtocol::Request &request)
{
    const size_t expected
        = request.type == ScriptProtocol::Request::Type::Check ? 1 : request.inputs.size();
    const QByteArray sent = ScriptProtocol::encode(request);
    Exchange exchanged;
    QString why;
    std::unique_ptr<Helper> helper = take(&why);
    // An idle helper that has ended since (killed from outside) does not take the request: the
    // next one does, else a fresh one.
    while (helper && !helper->fresh
        && !helper->process.write(sent, Platform::steadyNowNs() + slackNs)) {
        helper->process.stop();
        helper = take(&why);
    }
    if (helper && helper->fresh && !ready(*helper, &why))
        helper.reset();
    if (!helper) {
        exchanged.missing = true;
        exchanged.outcomes.assign(expected, outcome(ScriptOutcome::Kind::HelperMissing, why));
        return exchanged;
    }
    const qint64 deadline
        = Platform::steadyNowNs() + slackNs + qint64(expected) * ScriptSandbox::budgetMs * msNs;
    ScriptProtocol::Answer answer;
    char head[ScriptProtocol::headSize];
    QByteArray body;
    bool ok = (!helper->fresh || helper->process.write(sent, deadline))
        && helper->process.read(head, sizeof head, deadline);
    if (ok) {
        const qint64 size = ScriptProtocol::bodySize(head, ScriptProtocol::maxAnswer);
        body.resize(size < 0 ? 0 : size);
        ok = size >= 0 && helper->process.read(body.data(), size, deadline)
            && ScriptProtocol::decode(body, &answer) && answer.outcomes.size() == expected;
    }
    if (!ok) {
        exchanged.timedOut = Platform::steadyNowNs() >= deadline;
        helper->process.stop();
        exchanged.exitCode = helper->process.exitCode();
        if (exchanged.exitCode != ScriptProtocol::outOfMemoryExit)
            qWarning() << "the script helper ended or did not answer; exit code"
                       << exchanged.exitCode << (exchanged.timedOut ? "(no answer in time)" : "");
        return exchanged;
    }
    exchanged.answered = true;
    exchanged.outcomes = std::move(answer.outcomes);
    helper->fresh = false;
    if (answer.retiring)
        helper->process.stop();
    else
        give(std::move(helper));
    return exchanged;
}

bool ScriptHelperPool::ready(Helper &helper, QString *why)
{
    // A fresh helper says it is ready once its limits are set and its sandbox is up; one that
    // does not cannot run scripts at all, and none is started again for a while.
    char head[ScriptProtocol::headSize];
    if (helper.process.read(head, sizeof head, Platform::steadyNowNs() + startNs)
        && ScriptProtocol::bodySize(head, 0) == 0)
        return true;
    helper.process.stop();
    *why = QCoreApplication::translate("ScriptHelperPool", "it ended at once with code %1")
               .arg(helper.process.exitCode());
    qWarning() << "the script helper did not start; exit code" << helper.process.exitCode();
    const std::lock_guard lock(mutex);
    spawnError = *why;
    spawnFailedNs = Platform::steadyNowNs();
    return false;
}

std::unique_ptr<ScriptHelperPool::Helper> ScriptHelperPool::take(QString *why)
{
    std::unique_lock lock(mutex);
    if (!idle.empty()) {
        std::unique_ptr<Helper> helper = std::move(idle.back());
        idle.pop_back();
        return helper;
    }
    if (spawnFailedNs != 0 && Platform::steadyNowNs() - spawnFailedNs < retryStartNs) {
        *why = spawnError;
        return nullptr;
    }
    // Helpers are started from one thread that lasts as long as the program: a helper dies with
    // the thread that started it.
    if (!spawnerStarted) {
        std::thread([this] { spawnLoop(); }).detach();
        spawnerStarted = true;
    }
    Spawn spawn;
    spawns.push_back(&spawn);
    wake.notify_all();
    wake.wait(lock, [&spawn] { return spawn.done; });
    if (!spawn.helper) {
        spawnError = spawn.error;
        spawnFailedNs = Platform::steadyNowNs();
        *why = spawn.error;
    }
    return std::move(spawn.helper);
}

void ScriptHelperPool::give(std::unique_ptr<Helper> helper)
{
    helper->idleSinceNs = Platform::steadyNowNs();
    std::unique_lock lock(mutex);
    if (idle.size() >= idleAtMost) {
        lock.unlock();
        helper->process.stop();
        return;
    }
    idle.push_back(std::move(helper));
}

void ScriptHelperPool::spawnLoop()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait_for(lock, std::chrono::seconds(10), [this] { return !spawns.empty(); });
        while (!spawns.empty()) {
            Spawn *spawn = spawns.front();
            spawns.erase(spawns.begin());
            const QString path = program();
            lock.unlock();
            auto helper = std::make_unique<Helper>();
            QString error;
            if (helper->process.start(path,
                    { QString::number(QCoreApplication::applicationPid()),
                        QString::number(limit.load()) },
                    &error))
                spawn->helper = std::move(helper);
            else
                spawn->error = path + QStringLiteral(": ") + error;
            lock.lock();
            spawn->done = true;
            wake.notify_all();
        }
        // Idle ones that have waited long end; the oldest are at the front.
        std::vector<std::unique_ptr<Helper>> ended;
        const qint64 now = Platform::steadyNowNs();
        while (!idle.empty() && now - idle.front()->idleSinceNs > idleNs) {
            ended.push_back(std::move(idle.front()));
            idle.erase(idle.begin());
        }
        lock.unlock();
        ended.clear();
        lock.lock();
    }
}
